// The preferences file: its reader's outcomes and reading rules, its writer's bytes, and the
// file in the preferences folder.
#include <QDir>
#include <QFile>
#include <QtTest>

#include "app/logic/PrefsFile.h"
#include "support/TestEnvironment.h"

using PrefsFile::Outcome;
using PrefsFile::Values;

namespace {

// One line per setting, so a failing comparison shows which one differs.
QString describe(const Values& v) {
  // Seven fields become one line. The page text is copied first because replace() edits in place
  // and v is const, and its line ends are spelled as \n and \r so they show up in a failure
  // message. The page goes in last, so no later arg() call can mistake a percent sign in it for a
  // placeholder.
  return QStringLiteral("F=%1 color=%2 marks=%3 negs=%4 size=%5x%6 page=[%7]")
      .arg(v.Farenheit)
      .arg(v.PrintInColor)
      .arg(v.ShowMarkers)
      .arg(v.PlotNegAlts)
      .arg(v.width)
      .arg(v.height)
      .arg(QString(v.PageSetupString).replace(QLatin1Char('\n'), QLatin1String("\\n")).replace(QLatin1Char('\r'), QLatin1String("\\r")));
}

// The line end belongs to the constant: rows append the port line straight to it, and chopped(1)
// gives the header without a line end.
const QByteArray kHeader = "Zelvane Trovik Preferences File\n";

// A file as the writer lays it out, with any line replaceable.
QByteArray file(const QByteArray& port = "Port: ttyUSB0", const QByteArray& temp = "Temp In: C",
                const QByteArray& print = "Print In: B", const QByteArray& marks = "Deploy Marks: H",
                const QByteArray& negs = "PlotNegs: Y", const QByteArray& width = "Window Width: 1024",
                const QByteArray& height = "Window Height: 700", const QByteArray& page = "Page Setup: A4;L") {
  // Nothing follows the page setup, not even a line end, because the reader takes everything up to
  // the end of the file as page text.
  return kHeader + port + '\n' + temp + '\n' + print + '\n' + marks + '\n' + negs + '\n' + width + '\n' + height +
         '\n' + page;
}

// Starts from default-constructed Values, so a row spells out just what differs from the defaults.
// A row that needs the contents of file() assigns fileValues() first and then changes single
// fields.
Values with(std::function<void(Values&)> change) {
  Values v;
  change(v);
  return v;
}

// What file() reads as.
Values fileValues() {
  // Must stay in step with the default arguments of file(): C, B and H read as false and Y as
  // true. Every field that describe() prints is set here, so a change of the defaults cannot alter
  // these values.
  return with([](Values& v) {
    v.Farenheit = false;
    v.PrintInColor = false;
    v.ShowMarkers = false;
    v.PlotNegAlts = true;
    v.width = 1024;
    v.height = 700;
    v.PageSetupString = QStringLiteral("A4;L");
  });
}

}  // namespace

// QVariant carries the test columns, so both types must be declared to the meta-type system at
// global scope and before the first addColumn that names them.
Q_DECLARE_METATYPE(PrefsFile::Outcome)
Q_DECLARE_METATYPE(PrefsFile::Values)

class PreferencesTest : public QObject {
  Q_OBJECT
  TestEnvironment env_;

 private slots:
  // A row gives the bytes of a file and what parse() makes of them. Where the outcome is Corrupt,
  // the port name is expected empty and the values at their defaults, even if good lines follow
  // the header.
  void parse_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QString>("port");
    QTest::addColumn<Values>("values");
    const Values defaults;
    // One megabyte without a line end, used once as the whole file and once as a port name.
    const QByteArray mb(1 << 20, 'x');

    // The header decides between corrupt and read.
    QTest::newRow("empty file") << QByteArray() << Outcome::Corrupt << QString() << defaults;
    // One blank too many is enough to reject the header, although the row in capitals below is
    // accepted: case is ignored, length is not.
    QTest::newRow("header with a trailing blank")
        << QByteArray("Zelvane Trovik Preferences File \nPort: ttyUSB0") << Outcome::Corrupt << QString() << defaults;
    QTest::newRow("another first line, valid lines after")
        << QByteArray("Preferences\n") + file().mid(kHeader.size()) << Outcome::Corrupt << QString() << defaults;
    // The length is given because the first byte is zero; without it the array would end there and
    // the row would repeat the empty file.
    QTest::newRow("binary bytes") << QByteArray("\x00\xff\x80\x01\n\n\xfe", 7) << Outcome::Corrupt << QString()
                                  << defaults;
    // The header line now has a CR before its LF, which already makes it differ from the expected
    // text.
    QTest::newRow("CR-LF line ends") << file().replace("\n", "\r\n") << Outcome::Corrupt << QString() << defaults;
    QTest::newRow("1 MB first line") << mb << Outcome::Corrupt << QString() << defaults;
    QTest::newRow("header in capitals") << QByteArray("ZELVANE TROVIK PREFERENCES FILE\nPort: COM3") << Outcome::Read
                                        << QStringLiteral("COM3") << defaults;

    // A short file keeps the starting values of the lines it lacks.
    QTest::newRow("header only, no line end") << kHeader.chopped(1) << Outcome::Read << QString() << defaults;
    QTest::newRow("header only") << kHeader << Outcome::Read << QString() << defaults;
    // A port line with nothing on it gives an empty port name and is not taken for damage.
    QTest::newRow("empty port line") << kHeader + "\n" << Outcome::Read << QString() << defaults;
    QTest::newRow("ends after the temperature")
        << kHeader + "Port: ttyS1\nTemp In: C" << Outcome::Read << QStringLiteral("ttyS1")
        << with([](Values& v) { v.Farenheit = false; });
    QTest::newRow("everything") << file() << Outcome::Read << QStringLiteral("ttyUSB0") << fileValues();
    // The cut falls before the line end, so the width line is the last one and has no LF. It is
    // still read as 1024, while height and page keep their starting values, 626 and empty.
    QTest::newRow("ends after line 7") << file().left(file().indexOf("\nWindow Height")) << Outcome::Read
                                       << QStringLiteral("ttyUSB0")
                                       << with([](Values& v) { v = fileValues(), v.height = 626, v.PageSetupString.clear(); });

    // One-letter choices: exactly the letter, in either case; anything else is false.
    QTest::newRow("lower-case letters")
        << file("Port: ttyUSB0", "Temp In: f", "Print In: c", "Deploy Marks: s", "PlotNegs: y") << Outcome::Read
        << QStringLiteral("ttyUSB0")
        << with([](Values& v) { v = fileValues(), v.Farenheit = v.PrintInColor = v.ShowMarkers = v.PlotNegAlts = true; });
    // Four ways to miss the letter: a wrong one, an empty line, two letters where one is expected,
    // and no blank between label and letter. All four settings come out false.
    QTest::newRow("odd letters and empty lines")
        << file("Port: ttyUSB0", "Temp In: X", "", "Deploy Marks: SS", "PlotNegs:Y") << Outcome::Read
        << QStringLiteral("ttyUSB0") << with([](Values& v) { v = fileValues(), v.PlotNegAlts = false; });

    // Sizes: five characters after the label, then the range.
    auto sized = [](const QByteArray& w, const QByteArray& h) {
      return file("Port: ttyUSB0", "Temp In: C", "Print In: B", "Deploy Marks: H", "PlotNegs: Y", w, h);
    };
    auto size = [](int w, int h) {
      return with([w, h](Values& v) { v = fileValues(), v.width = w, v.height = h; });
    };
    // The blank after the colon is one of the five characters. From " 12345" the reader takes "
    // 1234", and from " 10240" it takes " 1024"; both numbers then pass the range check.
    QTest::newRow("five digits read as four") << sized("Window Width: 12345", "Window Height: 10240")
                                               << Outcome::Read << QStringLiteral("ttyUSB0") << size(1234, 1024);
    QTest::newRow("largest accepted") << sized("Window Width: 1999", "Window Height: 1999") << Outcome::Read
                                      << QStringLiteral("ttyUSB0") << size(1999, 1999);
    // A size out of range is not clamped to 1999 but gives way to the default, 768 wide or 626
    // high, each judged on its own.
    QTest::newRow("2000 is too wide") << sized("Window Width: 2000", "Window Height: 9999") << Outcome::Read
                                      << QStringLiteral("ttyUSB0") << size(768, 626);
    // Both lower limits are inclusive, so the accepted ranges are 512 to 1999 for the width and
    // 466 to 1999 for the height.
    QTest::newRow("smallest accepted") << sized("Window Width: 512", "Window Height: 466") << Outcome::Read
                                       << QStringLiteral("ttyUSB0") << size(512, 466);
    QTest::newRow("below the smallest") << sized("Window Width: 511", "Window Height: 465") << Outcome::Read
                                        << QStringLiteral("ttyUSB0") << size(768, 626);
    // The five characters are " 800." and " -700". The first reads as 800; the second reads as a
    // negative number, falls below 466 and leaves the height at 626.
    QTest::newRow("fraction dropped, sign read") << sized("Window Width: 800.9", "Window Height: -700")
                                                 << Outcome::Read << QStringLiteral("ttyUSB0") << size(800, 626);
    QTest::newRow("no number") << sized("Window Width: wide", "Window Height:") << Outcome::Read
                               << QStringLiteral("ttyUSB0") << size(768, 626);
    QTest::newRow("labels in capitals") << sized("WINDOW WIDTH: 1024", "WINDOW HEIGHT: 700") << Outcome::Read
                                        << QStringLiteral("ttyUSB0") << size(1024, 700);
    // Only the first ten characters of the width label count, and none of the height's.
    QTest::newRow("width label without its colon") << sized("Window Width 1024", "Window Hght: 700")
                                                   << Outcome::Read << QStringLiteral("ttyUSB0") << size(768, 700);
    // Without "Window Wid", lines 8 and 9 are not read at all.
    QTest::newRow("line 7 not the width") << sized("Window Size: 1024", "Window Height: 700") << Outcome::Read
                                          << QStringLiteral("ttyUSB0")
                                          << with([](Values& v) { v = fileValues(), v.width = 768, v.height = 626, v.PageSetupString.clear(); });

    // The page setup is the rest of the file from its 13th character.
    QTest::newRow("page setup keeps its line ends")
        << file().left(file().indexOf("Page Setup: ")) + "Page Setup: a\nb\r\nc\n\n" << Outcome::Read
        << QStringLiteral("ttyUSB0")
        << with([](Values& v) { v = fileValues(), v.PageSetupString = QStringLiteral("a\nb\r\nc\n\n"); });
    // The label with its blank is 12 characters long, so "Page Set", with 8, has no 13th character
    // and the page setup is empty.
    QTest::newRow("page line of 12 characters or fewer")
        << file().left(file().indexOf("Page Setup: ")) + "Page Set" << Outcome::Read << QStringLiteral("ttyUSB0")
        << with([](Values& v) { v = fileValues(), v.PageSetupString.clear(); });

    // The port name is whatever follows "Port: ".
    QTest::newRow("port name in UTF-8") << kHeader + "Port: tty\xc3\x9c" "0" << Outcome::Read
                                        << QStringLiteral("tty\u00dc0") << defaults;
    // The expected name is decoded from the same bytes, so the row asks for Qt's usual treatment
    // of invalid UTF-8 without spelling out the replacement characters.
    QTest::newRow("port name with invalid bytes") << kHeader + "Port: tty\xe9\xff\n" << Outcome::Read
                                                  << QString::fromUtf8("tty\xe9\xff") << defaults;
    // Longer than any line the program writes: damage.
    QTest::newRow("1 MB port line") << kHeader + "Port: " + mb << Outcome::Corrupt << QString() << defaults;
  }
  void parse() {
    QFETCH(QByteArray, bytes);
    QFETCH(Outcome, outcome);
    QFETCH(QString, port);
    QFETCH(Values, values);
    // No starting values are passed, so parse() begins from the defaults that the rows expect.
    const PrefsFile::Reading r = PrefsFile::parse(bytes);
    // Compared as numbers so that a failure can print both outcomes, and through describe() below
    // for the same reason.
    QCOMPARE(int(r.outcome), int(outcome));
    QCOMPARE(r.portName, port);
    QCOMPARE(describe(r.values), describe(values));
  }

  // The starting values differ from the defaults, down to the page text "kept", so a reader that
  // fell back to the defaults would be caught.
  void readingStartsFromTheGivenValues() {
    const Values start = with([](Values& v) { v = fileValues(), v.PageSetupString = QStringLiteral("kept"); });
    // A corrupt file sets nothing, a short one only what it holds.
    QCOMPARE(describe(PrefsFile::parse("garbage", start).values), describe(start));
    // The short file holds one setting, the temperature, which turns from false to true; the port
    // name x is reported apart from the values.
    Values expected = start;
    expected.Farenheit = true;
    QCOMPARE(describe(PrefsFile::parse(kHeader + "Port: x\nTemp In: F", start).values), describe(expected));
  }

  void firstStartWritesTheDefaults() {
    // The stored file is compared byte for byte, so a change to a default value or to the layout
    // needs a new copy of it. ZT_TEST_DATA must be a string literal, as it is joined to the file
    // name at compile time.
    QFile golden(QStringLiteral(ZT_TEST_DATA "/first-start-preferences"));
    QVERIFY(golden.open(QIODevice::ReadOnly));
    QCOMPARE(PrefsFile::serialise(Values(), QStringLiteral("NoPortSelected")), golden.readAll());
  }

  // Ties the writer to file(), the layout on which the parse rows are built, so reader and writer
  // cannot drift apart unnoticed.
  void writerLaysOutEveryLine() {
    QCOMPARE(PrefsFile::serialise(fileValues(), QStringLiteral("ttyUSB0")), file());
  }

  // Written and read values are separate columns because sizes outside the reader's range do not
  // survive the round trip.
  void writtenFilesReadBack_data() {
    QTest::addColumn<Values>("written");
    QTest::addColumn<QString>("port");
    QTest::addColumn<Values>("read");
    QTest::newRow("defaults") << Values() << QStringLiteral("NoPortSelected") << Values();
    // Line ends in the page text survive, the trailing ones too, because it is the last entry and
    // runs to the end of the file.
    QTest::newRow("every choice off, page with line ends")
        << with([](Values& v) {
             v = fileValues(), v.Farenheit = false, v.PageSetupString = QStringLiteral("line 1\nline 2\r\n\n");
           })
        << QStringLiteral("ttyUSB0")
        << with([](Values& v) {
             v = fileValues(), v.Farenheit = false, v.PageSetupString = QStringLiteral("line 1\nline 2\r\n\n");
           });
    QTest::newRow("non-ASCII port and page") << with([](Values& v) { v.PageSetupString = QStringLiteral("\u00e9\u4e2d"); })
                                             << QStringLiteral("/dev/tty\u00dc")
                                             << with([](Values& v) { v.PageSetupString = QStringLiteral("\u00e9\u4e2d"); });
    QTest::newRow("1999 wide stays") << with([](Values& v) { v.width = 1999, v.height = 1999; }) << QStringLiteral("a")
                                     << with([](Values& v) { v.width = 1999, v.height = 1999; });
    // The reader turns down both 9999 and 2000, so the result is 768 by 626, the same as Values().
    QTest::newRow("2000 to 9999 comes back at the default")
        << with([](Values& v) { v.width = 9999, v.height = 2000; }) << QStringLiteral("a") << Values();
    // The fifth digit is lost on reading. What is left, 1024 and 1234, lies in the accepted range
    // and so is kept instead of being replaced by the default.
    QTest::newRow("five digits come back as four") << with([](Values& v) { v.width = 10240, v.height = 12345; })
                                                   << QStringLiteral("a")
                                                   << with([](Values& v) { v.width = 1024, v.height = 1234; });
  }
  void writtenFilesReadBack() {
    QFETCH(Values, written);
    QFETCH(QString, port);
    QFETCH(Values, read);
    const PrefsFile::Reading r = PrefsFile::parse(PrefsFile::serialise(written, port));
    QCOMPARE(int(r.outcome), int(Outcome::Read));
    QCOMPARE(r.portName, port);
    QCOMPARE(describe(r.values), describe(read));
  }

  // ---- the file in the preferences folder

  void fileLiesInTheConfigFolder() {
    QCOMPARE(PrefsFile::filePath(), env_.path() + QStringLiteral("/ZeTrovik Preferences"));
  }

  void readOutcomesOnDisk() {
    // The folder is shared by all tests of this class, so a file left by an earlier one has to go
    // before Missing can be seen. The result of remove() is not checked, as there may be nothing
    // to remove.
    const QString path = PrefsFile::filePath();
    QFile::remove(path);
    QCOMPARE(int(PrefsFile::read(Values()).outcome), int(Outcome::Missing));

    QVERIFY(PrefsFile::write(file()));
    const PrefsFile::Reading r = PrefsFile::read(Values());
    QCOMPARE(int(r.outcome), int(Outcome::Read));
    QCOMPARE(describe(r.values), describe(fileValues()));

    // A file that exists but cannot be read is passed over, not taken for a first run.
    QVERIFY(QFile::remove(path));
    // A folder under the file's name exists but cannot be opened as a file, whatever rights the
    // user running the test has.
    QVERIFY(QDir().mkdir(path));
    QCOMPARE(int(PrefsFile::read(Values()).outcome), int(Outcome::Unavailable));
    // The failed write must also leave the folder standing, and it is then removed so that later
    // tests can write the file at this path.
    QVERIFY(!PrefsFile::write(file()));
    QVERIFY(QFileInfo(path).isDir());
    QVERIFY(QDir().rmdir(path));
  }

  // The 5000 bytes are far longer than file(), so a write that did not shorten the file would
  // leave some of them at its end. The last check lists the whole folder, so a test that left
  // another file there would make this one fail.
  void writeReplacesTheFileWhole() {
    QVERIFY(PrefsFile::write(QByteArray(5000, 'x')));
    QVERIFY(PrefsFile::write(file()));
    QFile f(PrefsFile::filePath());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), file());
    // No temporary file is left beside it.
    QCOMPARE(QDir(env_.path()).entryList(QDir::Files), QStringList{"ZeTrovik Preferences"});
  }

  void writeCreatesAMissingFolder() {
    // The variable is put back at the end because the other tests expect the file directly in
    // env_.path().
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    // Two levels are missing, so creating just the last folder would not be enough. The path has
    // to be worked out anew on the write call for the changed variable to take effect.
    const QString fresh = env_.path() + QStringLiteral("/new/config");
    qputenv("XDG_CONFIG_HOME", fresh.toLocal8Bit());
    QVERIFY(PrefsFile::write(file()));
    QVERIFY(QFileInfo::exists(fresh + QStringLiteral("/ZeTrovik Preferences")));
    qputenv("XDG_CONFIG_HOME", saved);
  }
};

// The application object is created before the test object, and so before env_. The moc file is
// included below because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(PreferencesTest)
#include "preferences_test.moc"
