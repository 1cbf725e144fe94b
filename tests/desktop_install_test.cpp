// The install as the desktop meets it: the program, its launcher and the flight file type land
// in a private prefix, and the install refreshes the desktop's databases, so that a
// double-clicked flight file opens in the program rather than in a text editor.
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QString readText(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The value of a key of a desktop entry's main group.
QString entryValue(const QString& entry, const QString& key) {
  for (const QString& line : entry.split(QLatin1Char('\n')))
    if (line.startsWith(key + QLatin1Char('='))) return line.mid(key.size() + 1).trimmed();
  return QString();
}

}  // namespace

class DesktopInstallTest : public QObject {
  Q_OBJECT
  QTemporaryDir prefix_;
  QString share_;

 private slots:
  void initTestCase() {
    QVERIFY(prefix_.isValid());
    QProcess install;
    install.start(QStringLiteral(ZT_CMAKE), {QStringLiteral("--install"), QStringLiteral(ZT_BUILD_DIR),
                                             QStringLiteral("--prefix"), prefix_.path()});
    QVERIFY(install.waitForFinished(120000));
    QVERIFY2(install.exitCode() == 0, install.readAllStandardError().constData());
    share_ = prefix_.filePath(QStringLiteral("share"));
  }

  // The launcher names the installed program and hands it the files opened with it.
  void launcherOpensFlightFiles() {
    const QString entry = readText(share_ + QStringLiteral("/applications/zelvane-trovik.desktop"));
    QVERIFY(!entry.isEmpty());
    QCOMPARE(entryValue(entry, QStringLiteral("Type")), QStringLiteral("Application"));
    QCOMPARE(entryValue(entry, QStringLiteral("Name")), QStringLiteral("Zelvane Trovik"));
    const QStringList exec = entryValue(entry, QStringLiteral("Exec")).split(QLatin1Char(' '));
    QCOMPARE(exec.size(), 2);
    QVERIFY(QFileInfo(prefix_.filePath(QStringLiteral("bin/") + exec.at(0))).isExecutable());
    QVERIFY(exec.at(1) == QLatin1String("%F") || exec.at(1) == QLatin1String("%f"));
    QVERIFY(entryValue(entry, QStringLiteral("MimeType"))
                .split(QLatin1Char(';'))
                .contains(QStringLiteral("application/x-zelvane-altimeter-data")));
    QVERIFY(readText(share_ + QStringLiteral("/mime/packages/zelvane-trovik-mime.xml"))
                .contains(QStringLiteral("<glob pattern=\"*.zv2\"/>")));
  }

  // The desktop's databases are refreshed by the tools that make them, where they are installed.
  void databasesRefreshed() {
    if (!QStandardPaths::findExecutable(QStringLiteral("update-mime-database")).isEmpty())
      QVERIFY(readText(share_ + QStringLiteral("/mime/globs2"))
                  .contains(QStringLiteral("application/x-zelvane-altimeter-data:*.zv2")));
    if (QStandardPaths::findExecutable(QStringLiteral("update-desktop-database")).isEmpty())
      QSKIP("update-desktop-database is not installed here (desktop-file-utils)");
    QVERIFY(readText(share_ + QStringLiteral("/applications/mimeinfo.cache"))
                .contains(QStringLiteral("application/x-zelvane-altimeter-data=zelvane-trovik.desktop;")));
  }
};

QTEST_GUILESS_MAIN(DesktopInstallTest)
#include "desktop_install_test.moc"
