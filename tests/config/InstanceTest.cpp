// Starts the real program to see that only one copy runs per user: a second
// start wakes the first, which brings its window forward, and ends at once,
// silently, while the first keeps running.
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "SingleInstance.h"

class InstanceTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void secondStartEndsAtOnceWhileTheLockIsHeld();
    void runningCopyHoldsTheLockUntilItEnds();
    void secondStartWakesTheRunningCopy();
    void commandLine_data();
    void commandLine();

private:
    void startProgram(QProcess& process, const QStringList& arguments = {});
    bool lockHeldElsewhere();

    std::unique_ptr<QTemporaryDir> runtime;
    QByteArray previousRuntime;
};

void InstanceTest::init() {
    // A runtime folder of the test's own, so a copy the user runs is not met.
    runtime = std::make_unique<QTemporaryDir>();
    QVERIFY(runtime->isValid());
    // qgetenv() gives an empty result both for an unset variable and for an empty one, so
    // cleanup() unsets the variable in either case.
    previousRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime->path().toLocal8Bit());
}

void InstanceTest::cleanup() {
    if (previousRuntime.isEmpty())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", previousRuntime);
    // The folder is deleted only after the environment no longer points to it.
    runtime.reset();
}

// The system environment is read at each start, so the child sees the runtime folder set by
// init(). The offscreen platform lets the window open without a display.
void InstanceTest::startProgram(QProcess& process, const QStringList& arguments) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(environment);
    process.start(ZELKCONFIG_PROGRAM, arguments);
    // A failure here is recorded but returns only from this helper; the calling test goes on.
    QVERIFY2(process.waitForStarted(10000), qPrintable(process.errorString()));
}

// If the lock is free, the probe takes it itself and gives it back when it goes out of scope here,
// so asking doesn't keep a later start from getting it.
bool InstanceTest::lockHeldElsewhere() {
    SingleInstance probe;
    return probe.state() == SingleInstance::State::HeldElsewhere;
}

void InstanceTest::secondStartEndsAtOnceWhileTheLockIsHeld() {
    SingleInstance running;
    QCOMPARE(running.state(), SingleInstance::State::Acquired);

    QProcess second;
    QElapsedTimer clock;
    clock.start();
    startProgram(second);
    // The wait is generous, for slow machines. The time taken is only printed below and has no
    // limit of its own.
    QVERIFY2(second.waitForFinished(15000), "the second copy kept running");
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(second.readAllStandardOutput(), QByteArray());
    QCOMPARE(second.readAllStandardError(), QByteArray());
    qInfo("second copy ended after %lld ms", static_cast<long long>(clock.elapsed()));
    QCOMPARE(running.state(), SingleInstance::State::Acquired);
}

void InstanceTest::runningCopyHoldsTheLockUntilItEnds() {
    // Shows that the lock is free at first, so holding it later must come from the started
    // program.
    QVERIFY(!lockHeldElsewhere());
    QProcess first;
    startProgram(first);
    // Being started doesn't mean that the program has the lock already, so the test polls for it.
    // The pause that follows shows that the copy stays running and didn't just take the lock for a
    // moment.
    QTRY_VERIFY_WITH_TIMEOUT(lockHeldElsewhere(), 20000);
    QTest::qWait(300);
    QCOMPARE(first.state(), QProcess::Running);

    QProcess second;
    startProgram(second);
    QVERIFY2(second.waitForFinished(15000), "the second copy kept running");
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(second.readAllStandardOutput(), QByteArray());
    QCOMPARE(second.readAllStandardError(), QByteArray());
    QCOMPARE(first.state(), QProcess::Running);
    QVERIFY(lockHeldElsewhere());

    // On Unix this sends SIGTERM, so the copy ends without its close button being used, and its
    // exit code isn't compared. The lock must be free again even so.
    first.terminate();
    QVERIFY(first.waitForFinished(15000));
    QVERIFY(!lockHeldElsewhere());
}

// The second copy's start reaches the first, which takes it (and brings its
// window forward). The first is held still while the second starts, so the
// wake-up is seen waiting in the pipe before the first takes it.
void InstanceTest::secondStartWakesTheRunningCopy() {
    QProcess first;
    startProgram(first);
    QTRY_VERIFY_WITH_TIMEOUT(lockHeldElsewhere(), 20000);
    const QByteArray pipe = QFile::encodeName(QString::fromStdString(SingleInstance::lockName(InstanceName) + ".wake"));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pipe), 20000);
    // A reader of our own that never reads: it only counts what waits.
    const int watcher = ::open(pipe.constData(), O_RDONLY | O_NONBLOCK);
    QVERIFY(watcher >= 0);
    auto waiting = [&] {
        int bytes = -1;
        return ::ioctl(watcher, FIONREAD, &bytes) == 0 ? bytes : -1;
    };
    QCOMPARE(waiting(), 0);

    ::kill(static_cast<pid_t>(first.processId()), SIGSTOP);
    QProcess second;
    startProgram(second);
    QVERIFY2(second.waitForFinished(15000), "the second copy kept running");
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(waiting(), 1);
    ::kill(static_cast<pid_t>(first.processId()), SIGCONT);
    QTRY_COMPARE_WITH_TIMEOUT(waiting(), 0, 20000);
    QCOMPARE(first.state(), QProcess::Running);
    ::close(watcher);

    first.terminate();
    QVERIFY(first.waitForFinished(15000));
}

// What the program answers on its command line without opening a window;
// questions are answered even while another copy holds the lock.
void InstanceTest::commandLine_data() {
    // The same text is expected for --help on standard output with code 0, and for too many
    // folders on standard error with code 2.
    const QByteArray usage =
        "Usage: ZelkConfig [FOLDER]\n"
        "Edits the Zelk chess engine's settings file FOLDER/Zelk.cfg and the named\n"
        "settings beside it. Without FOLDER: the program's own folder when it is\n"
        "writable, else $XDG_CONFIG_HOME/zelk (~/.config/zelk).\n"
        "  --help     show this text\n"
        "  --version  show the version\n";
    const QString missing = QDir::tempPath() + "/zelkconfig-no-such-folder";
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QByteArray>("errors");
    QTest::newRow("version") << QStringList{"--version"} << 0 << QByteArray("ZelkConfig 0.0.10\n") << QByteArray();
    QTest::newRow("help") << QStringList{"--help"} << 0 << usage << QByteArray();
    QTest::newRow("missing folder") << QStringList{missing} << 1 << QByteArray()
                                    << ("ZelkConfig: There is no folder " + missing.toLocal8Bit() + ".\n");
    QTest::newRow("two folders") << QStringList{"a", "b"} << 2 << QByteArray() << usage;
}

void InstanceTest::commandLine() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, output);
    QFETCH(QByteArray, errors);
    // Only the rows with an option hold the lock, and the optional keeps it until the test ends.
    // The folder rows run with the lock free, because a held lock can end a start silently with
    // code 0, and they expect a message. Each row has at least one argument, which first() needs.
    std::optional<SingleInstance> running;
    if (arguments.first().startsWith("--")) running.emplace();

    QProcess program;
    startProgram(program, arguments);
    QVERIFY2(program.waitForFinished(15000), "the program kept running");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), exitCode);
    QCOMPARE(program.readAllStandardOutput(), output);
    QCOMPARE(program.readAllStandardError(), errors);
}

// The test process shows no window itself, so this variant without a GUI application is enough;
// the child sets up its own.
QTEST_GUILESS_MAIN(InstanceTest)
#include "InstanceTest.moc"
