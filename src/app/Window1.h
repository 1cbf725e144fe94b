#pragma once
// The main window: the hub that owns the flight record, the serial connection and its link, the
// document state and the display choices, and holds every menu handler. Operations that belong
// to the plot, the link, the flight files or the altimeter windows keep their names here; their
// bodies, in Window1Plot.cpp, Window1Link.cpp, Window1Files.cpp and Window1Altimeter.cpp beside
// this file, are a few lines each that hand those folders' classes what they need.

#include <QByteArray>
#include <QMainWindow>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "app/SingleInstance.h"
#include "app/logic/DocumentState.h"
#include "app/logic/FlightRecord.h"
#include "app/logic/PrefsFile.h"
#include "link/logic/FlightSelection.h"

class QAction;
class QCheckBox;
class QCloseEvent;
class QDragEnterEvent;
class QDropEvent;
class QFrame;
class QLabel;
class QPageSetupDialog;
class QPainter;
class QPrinter;
class QPushButton;
class QRadioButton;
class QPlainTextEdit;
class AltimeterLink;
class Canvas;
class SerialConnection;

class Window1 : public QMainWindow, public FlightRecord, public SingleInstance<Window1> {
  Q_OBJECT
 public:
  Window1();
  ~Window1() override;

  // ---- link state: the link holds the port state and the receive buffer. It is made first,
  // so that TheRXData can stand for its buffer; the port state is read here under its names.
 private:
  AltimeterLink* const link_;

 public:
  QByteArray& TheRXData;  // raw bytes from the altimeter, no text conversion
  bool PortChosen() const;
  qint32 SerPort() const;

  // ---- display and printing choices: Farenheit, ShowMarkers, PlotNegAlts, PrintInColor and
  // PageSetupString, as the preferences file carries them (with the window's size when it was
  // last read or written). The windows that show them are handed a copy or the one they need.
  PrefsFile::Values Prefs;
  std::unique_ptr<QPrinter> PageSettings;  // none until first needed
  float SoftRev = 0;

  // ---- document state: one object that changes through its own operations; its parts are
  // read here under their names
  DocumentState Document;
  bool FileChanged() const { return Document.FileChanged(); }
  const QString& CurrentFileName() const { return Document.CurrentFileName(); }
  bool DeleteOK() const { return Document.DeleteOK(); }
  const QString& TheInFile() const { return Document.TheInFile(); }    // the document's file; empty for none
  const QString& TheOutFile() const { return Document.TheOutFile(); }  // the file being written

  // ---- controls, in creation order
  QFrame* Rectangle1() const { return Rectangle1_; }
  QLabel* SerialNumberText() const { return SerialNumberText_; }
  QLabel* Label11() const { return Label11_; }
  QLabel* Label10() const { return Label10_; }
  QLabel* ModelText() const { return ModelText_; }
  QCheckBox* SmoothAltCheck() const { return SmoothAltCheck_; }
  // For reading only: the link opens, closes and reopens it.
  const SerialConnection* Serial1() const { return Serial1_; }
  QLabel* Label1() const { return Label1_; }
  QLabel* Label2() const { return Label2_; }
  QLabel* GroundText() const { return GroundText_; }
  QLabel* NumSampText() const { return NumSampText_; }
  ::Canvas* Canvas1() const { return Canvas1_; }
  QPlainTextEdit* CommentArea() const { return CommentArea_; }
  QLabel* CommentLabel() const { return CommentLabel_; }
  QLabel* ApogeeText() const { return ApogeeText_; }
  QLabel* Label4() const { return Label4_; }
  QLabel* Label5() const { return Label5_; }
  QLabel* MainDepText() const { return MainDepText_; }
  QLabel* ApgDelText() const { return ApgDelText_; }
  QLabel* Label6() const { return Label6_; }
  QLabel* Label7() const { return Label7_; }
  QCheckBox* RawAltCheck() const { return RawAltCheck_; }
  QCheckBox* AuxCheck() const { return AuxCheck_; }
  QRadioButton* VelocityButton() const { return VelocityButton_; }
  QRadioButton* TemperatureButton() const { return TemperatureButton_; }
  QRadioButton* VoltageButton() const { return VoltageButton_; }
  QLabel* Label8() const { return Label8_; }
  QLabel* Label9() const { return Label9_; }
  QLabel* FlightNumText() const { return FlightNumText_; }
  QLabel* MaxID() const { return MaxID_; }
  QLabel* MaxIM() const { return MaxIM_; }
  QLabel* MaxIDLabel() const { return MaxIDLabel_; }
  QLabel* MaxIMLabel() const { return MaxIMLabel_; }
  QLabel* AltitudeLabel() const { return AltitudeLabel_; }
  QLabel* VelocityLabel() const { return VelocityLabel_; }
  QPushButton* PushButton1() const { return PushButton1_; }

  // The window's content: the area below the menu bar in which the controls stand.
  QWidget* content() const { return content_; }
  // Sets the size of the content area, as the design and the preferences give it.
  void setContentSize(int width, int height);
  QSize contentSize() const;

  // ---- menu elements
  QAction* menuElement(const QString& name) const;
  QAction* FileOpen() const;
  QAction* FileSave() const;
  QAction* FileSaveAs() const;
  QAction* FilePageSetup() const;
  QAction* FilePrint() const;
  QAction* FileQuit() const;
  QAction* EditPreferences() const;
  QAction* AltimeterCommPort() const;
  QAction* AltimeterSetup() const;
  QAction* AltimeterTest() const;
  QAction* DataAcquire() const;
  QAction* DataInspect() const;

  // ---- window events
  void Layout();
  void CreateControls();
  void AddMenuHandlers();
  void Event_Open();
  // Restores the settings from the preferences file; yields the outcome and the saved port name.
  PrefsFile::Reading ReadPrefs();
  // The close request: true cancels the close (the user kept the unsaved flight). Closing the
  // window and quitting are treated alike.
  bool Event_CancelClose(bool appQuitting);
  void Event_Close();
  void Event_EnableMenuItems();
  void Event_Resized();
  void Event_Resizing();
  void CommentArea_TextChange();
  void PushButton1_Action();
  // The rule by which the canvas and the comment field follow the window's size.
  void applyResizeRule();

  // ---- the shell's services to the other subsystems
  // Rewrites the whole preferences file from the window's state.
  void WritePrefs();
  // The discard confirmation: sets DeleteOK, asks WillDelete when FileChanged, returns DeleteOK.
  bool confirmDiscard();
  // Called by the link when the last exchange in progress has unwound: a close that arrived
  // meanwhile is carried out now.
  void exchangeFinished();
  // Quit's road: closes the window as a close request does. False when the close was cancelled
  // or put off; a close put off by an exchange quits once it is carried out.
  bool closeToQuit();

  // ---- plot, raw-data window and printing (Window1Plot.cpp, over src/plot)
  // Empties the raw-data table and adds the rows of samples 0 to NumSamps - 1. A flight read
  // from a file shows its temperatures without the firing-marker steps.
  void refillRawDataTable(bool fromFile);
  // Converts the raw-data table's temperature column to the unit now chosen.
  void updateRawDataTemps();
  // Closes the raw-data window if it is open (nothing flashes on screen when it never was).
  void closeRawDataWindow();
  // The plot canvas's paint event and the series controls' actions.
  void Canvas1_Paint(QPainter& g);
  void RawAltCheck_Action();
  void SmoothAltCheck_Action();
  void AuxCheck_Action();
  void VelocityButton_Action();
  void TemperatureButton_Action();
  void VoltageButton_Action();
  // Data > Inspect, File > Page Setup, File > Print.
  bool _DataInspect_Action();
  bool _FilePageSetup_Action();
  bool _FilePrint_Action();
  // Nice-number axis labelling (element 0 graph minimum, 1 graph maximum, 2 tick spacing).
  std::array<double, 3> LooseLabel(double min, double max) const;
  double nicenum(double x, bool round) const;
  double exp10(double e) const;
  double log10(double x) const;

  // ---- altimeter link and download (Window1Link.cpp, over src/link)
  // Shows the serial port chooser with the non-waiting show.
  void showPortChooser();
  // True while an exchange with the altimeter waits.
  bool exchangeInProgress() const;
  // The conversation with the altimeter over Serial1 and TheRXData: the framing for exchanges
  // run outside this window, and its sessions for one exchange at a time.
  AltimeterLink* link() const { return link_; }
  // Appends every byte pending on Serial1 to TheRXData.
  void Serial1_DataAvailable();
  qint32 GetSN();
  qint32 GetSortieSer();
  qint32 GetSortieBuf();
  QByteArray GetDevID();
  qint32 CheckForAlt();
  qint32 GetSetting(const QString& cmd, qint32 index, qint32 width, qint32 value);
  QByteArray GetVTP();
  qint32 GetVolts();
  void FireOutput(qint32 code);
  // Downloads the flight in memory slot `slot` into the flight record, the statistics panel,
  // the raw-data table and the plot. DeviceID, FirmRev, SerialNumber and FlightNumber are the
  // caller's to set before.
  void GetAlt(qint32 slot);
  bool _AltimeterCommPort_Action();
  // Start of a flight-selection window: the identification and the chosen flight go into the
  // flight record, then the download runs.
  void startDownload(const FlightSelection::Choice& choice);
  // Data > Acquire: the discard confirmation, the presence test, then the flight-selection
  // window of the model; returns DeleteOK.
  bool _DataAcquire_Action();

  // ---- flight files and preferences window (Window1Files.cpp, over src/files)
  bool _FileOpen_Action();
  bool _FileSave_Action();
  bool _FileSaveAs_Action();
  bool _EditPreferences_Action();
  // The Preferences window's OK: the four display choices of `chosen`, the plot and the
  // raw-data table redrawn in them, the preferences file written.
  void applyDisplayChoices(const PrefsFile::Values& chosen);
  // The flight file reader: with ask, reads the file chosen in the open dialog, otherwise the
  // one in TheInFile. True when it opened the file (whether it loaded or refused it); false
  // when it stopped before that, with TheInFile as it was when the call began.
  bool OpenDoc(bool ask);
  // A flight file opened from the desktop: read without the open dialog. The file becomes the
  // document's only once the reader has opened it.
  void openDocumentFile(const QString& path);

  // ---- altimeter setup, beeper and test (Window1Altimeter.cpp, over src/altimeter)
  bool _AltimeterSetup_Action();
  bool _AltimeterTest_Action();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // Binds a menu item, found by its name, to one of the window's handlers.
  void bindMenu(const char* item, bool (Window1::*handler)());
  // Each subsystem binds its own control events and menu handlers.
  void bindPlotHandlers();
  void bindLinkHandlers();
  void bindFileHandlers();
  void bindAltimeterHandlers();
  // Places a control at its design geometry and remembers how its edge locks move it.
  void place(QWidget* w, const QRect& design, int lock, const char* name);
  void _CreateControls0();
  void _CreateControls1();
  // Opens the saved port by name, or leads the user to the port chooser.
  void startSerialPort(const QString& savedPortName);
  // The reader behind OpenDoc and openDocumentFile: `pick` names the file once the discard
  // confirmation has let it go on (empty: none).
  bool readFlightFile(const std::function<QString()>& pick);

  bool closePutOff_ = false;  // a close arrived while an exchange waited
  bool quitting_ = false;     // the close under way is part of quitting

  struct Placement {
    QWidget* w;
    QRect design;  // in the content area at the design size
    int lock;
  };
  std::vector<Placement> placements_;  // the controls that move by their edge locks
  QWidget* content_ = nullptr;
  QFrame* Rectangle1_ = nullptr;
  QLabel* SerialNumberText_ = nullptr;
  QLabel* Label11_ = nullptr;
  QLabel* Label10_ = nullptr;
  QLabel* ModelText_ = nullptr;
  QCheckBox* SmoothAltCheck_ = nullptr;
  SerialConnection* Serial1_ = nullptr;
  QLabel* Label1_ = nullptr;
  QLabel* Label2_ = nullptr;
  QLabel* GroundText_ = nullptr;
  QLabel* NumSampText_ = nullptr;
  ::Canvas* Canvas1_ = nullptr;
  QPlainTextEdit* CommentArea_ = nullptr;  // a CommentField
  QLabel* CommentLabel_ = nullptr;
  QLabel* ApogeeText_ = nullptr;
  QLabel* Label4_ = nullptr;
  QLabel* Label5_ = nullptr;
  QLabel* MainDepText_ = nullptr;
  QLabel* ApgDelText_ = nullptr;
  QLabel* Label6_ = nullptr;
  QLabel* Label7_ = nullptr;
  QCheckBox* RawAltCheck_ = nullptr;
  QCheckBox* AuxCheck_ = nullptr;
  QRadioButton* VelocityButton_ = nullptr;
  QRadioButton* TemperatureButton_ = nullptr;
  QRadioButton* VoltageButton_ = nullptr;
  QLabel* Label8_ = nullptr;
  QLabel* Label9_ = nullptr;
  QLabel* FlightNumText_ = nullptr;
  QLabel* MaxID_ = nullptr;
  QLabel* MaxIM_ = nullptr;
  QLabel* MaxIDLabel_ = nullptr;
  QLabel* MaxIMLabel_ = nullptr;
  QLabel* AltitudeLabel_ = nullptr;
  QLabel* VelocityLabel_ = nullptr;
  QPushButton* PushButton1_ = nullptr;
};
