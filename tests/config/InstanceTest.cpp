// Starts the real program to see that only one copy runs per user: a second
// start ends at once, silently, while the first keeps running.
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "SingleInstance.h"

class InstanceTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void secondStartEndsAtOnceWhileTheLockIsHeld();
    void runningCopyHoldsTheLockUntilItEnds();

private:
    void startProgram(QProcess& process);
    bool lockHeldElsewhere();

    std::unique_ptr<QTemporaryDir> runtime;
    QByteArray previousRuntime;
};

void InstanceTest::init()
{
    // A runtime folder of the test's own, so a copy the user runs is not met.
    runtime = std::make_unique<QTemporaryDir>();
    QVERIFY(runtime->isValid());
    previousRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime->path().toLocal8Bit());
}

void InstanceTest::cleanup()
{
    if (previousRuntime.isEmpty())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", previousRuntime);
    runtime.reset();
}

void InstanceTest::startProgram(QProcess& process)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(environment);
    process.start(ZELKCONFIG_PROGRAM, QStringList());
    QVERIFY2(process.waitForStarted(10000), qPrintable(process.errorString()));
}

bool InstanceTest::lockHeldElsewhere()
{
    SingleInstance probe;
    return probe.state() == SingleInstance::State::HeldElsewhere;
}

void InstanceTest::secondStartEndsAtOnceWhileTheLockIsHeld()
{
    SingleInstance running;
    QCOMPARE(running.state(), SingleInstance::State::Acquired);

    QProcess second;
    QElapsedTimer clock;
    clock.start();
    startProgram(second);
    QVERIFY2(second.waitForFinished(15000), "the second copy kept running");
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(second.readAllStandardOutput(), QByteArray());
    QCOMPARE(second.readAllStandardError(), QByteArray());
    qInfo("second copy ended after %lld ms", static_cast<long long>(clock.elapsed()));
    QCOMPARE(running.state(), SingleInstance::State::Acquired);
}

void InstanceTest::runningCopyHoldsTheLockUntilItEnds()
{
    QVERIFY(!lockHeldElsewhere());
    QProcess first;
    startProgram(first);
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

    first.terminate();
    QVERIFY(first.waitForFinished(15000));
    QVERIFY(!lockHeldElsewhere());
}

QTEST_GUILESS_MAIN(InstanceTest)
#include "InstanceTest.moc"
