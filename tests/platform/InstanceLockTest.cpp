/*
 * Checks a named lock file that lets one instance at a time hold a name within a folder. The
 * holder keeps it until its object is destroyed, and a failed attempt may be repeated on the same
 * object.
 */
#include "InstanceLock.h"

#include "TestFiles.h"
#include "TestHome.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

using platform::InstanceLock;

namespace {

TEST(InstanceLockTest, OneHolderAtATimeAndFreeAgainWhenTheHolderGoes)
{
    QTemporaryDir dir;
    // On the heap so that the holder can be ended midway, while the second lock still exists.
    auto first = std::make_unique<InstanceLock>("Vexa_Mutex_Name", dir.path());
    ASSERT_TRUE(first->tryAcquire());
    EXPECT_TRUE(first->held());

    InstanceLock second("Vexa_Mutex_Name", dir.path());
    EXPECT_FALSE(second.tryAcquire());
    EXPECT_FALSE(second.held());

    InstanceLock other("Another_Name", dir.path());
    EXPECT_TRUE(other.tryAcquire());

    first.reset();
    EXPECT_TRUE(second.tryAcquire());
}

TEST(InstanceLockTest, LockFileOfAProcessThatIsGoneDoesNotBlock)
{
    QTemporaryDir dir;
    QProcess gone;
    gone.start("sleep", {"60"});
    ASSERT_TRUE(gone.waitForStarted());
    const qint64 deadPid = gone.processId();
    gone.kill();
    // Waiting also reaps the killed process; until then its id would still exist and the lock
    // could look held.
    ASSERT_TRUE(gone.waitForFinished());
    // What a killed instance leaves behind: its lock file with its process id.
    WriteBytes(InstanceLock::LockFilePath("Vexa_Mutex_Name", dir.path()),
               QByteArray::number(deadPid) + "\nvexa\n\n");

    InstanceLock lock("Vexa_Mutex_Name", dir.path());
    EXPECT_TRUE(lock.tryAcquire());
}

TEST(InstanceLockTest, LockThatCannotBeMadeCountsAsTaken)
{
    QTemporaryDir dir;
    const QString notAFolder = dir.filePath("file");
    WriteBytes(notAFolder, "x");
    // No lock file can be made below an ordinary file, and the caller gets the same false as for a
    // lock held elsewhere.
    InstanceLock lock("Vexa_Mutex_Name", notAFolder);
    EXPECT_FALSE(lock.tryAcquire());
}

TEST(InstanceLockTest, DefaultsToTheRuntimeFolder)
{
    const QString path = InstanceLock::LockFilePath("Vexa_Mutex_Name");
    EXPECT_TRUE(path.startsWith(TestHome())) << path.toStdString();
    EXPECT_TRUE(path.endsWith("/Vexa_Mutex_Name.lock"));
}

} // namespace
