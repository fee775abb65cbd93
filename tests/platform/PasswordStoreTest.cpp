// The password store's file: every key of a use in one private file, the
// bare password of the first form, the file gone with its last key; and the
// memory store.
#include "PasswordStore.h"

#include "TestFiles.h"
#include "TestHome.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// The tests share this one use and so one file path. The first two end by emptying their last key,
// which removes the file, and the third expects to find none there.
const PasswordUse kUse{"org.vexa.Test", "site", "Vexa test", "test-passwords"};

TEST(PasswordStoreTest, TheFileKeepsEveryKeyPrivateAndGoesWithTheLast)
{
    const QString file = PasswordFile(kUse);
    EXPECT_TRUE(file.startsWith(TestHome())) << file.toStdString();
    auto store = MakeFilePasswordStore(kUse);
    ASSERT_TRUE(store->save("https://a.example/", QString::fromUtf8("één \"twee\" 🚲")));
    ASSERT_TRUE(store->save("https://b.example/", "line\r\nbreak"));
    EXPECT_EQ(FileMode(file), 0600);
    EXPECT_EQ(store->load("https://a.example/"), QString::fromUtf8("één \"twee\" 🚲"));
    EXPECT_EQ(store->load("https://b.example/"), "line\r\nbreak");
    EXPECT_EQ(store->load("https://c.example/"), "");

    // An empty password removes its key: loading it gives the same empty text as a key never
    // saved, and the file stays as long as the other key is in it.
    ASSERT_TRUE(store->save("https://a.example/", ""));
    EXPECT_EQ(store->load("https://a.example/"), "");
    EXPECT_TRUE(QFile::exists(file));
    ASSERT_TRUE(store->save("https://b.example/", ""));
    EXPECT_FALSE(QFile::exists(file));
}

TEST(PasswordStoreTest, ABarePasswordOfTheFirstFormHoldsUntilTheNextSave)
{
    const QString file = PasswordFile(kUse);
    WriteBytes(file, "bare {password");
    auto store = MakeFilePasswordStore(kUse);
    // The bare text names no key, yet it answers for the key asked.
    EXPECT_EQ(store->load("rider@example.org"), "bare {password");
    ASSERT_TRUE(store->save("rider@example.org", "new"));
    EXPECT_EQ(store->load("rider@example.org"), "new");
    // Once a save has rewritten the file, the old text no longer answers for a key that has no
    // password of its own.
    EXPECT_EQ(store->load("other"), "");
    ASSERT_TRUE(store->save("rider@example.org", ""));
    EXPECT_FALSE(QFile::exists(file));
}

TEST(PasswordStoreTest, MemoryAndTheInstalledStore)
{
    InstallPasswordStore(kUse, MakeMemoryPasswordStore());
    PasswordStore &store = PasswordStoreFor(kUse, false);
    ASSERT_TRUE(store.save("k", "v"));
    EXPECT_EQ(PasswordStoreFor(kUse, false).load("k"), "v");
    EXPECT_FALSE(QFile::exists(PasswordFile(kUse)));
    // A fresh memory store starts empty, so losing "k" shows that the lookup goes to the store
    // installed last.
    InstallPasswordStore(kUse, MakeMemoryPasswordStore());
    EXPECT_EQ(PasswordStoreFor(kUse, false).load("k"), "");
    InstallPasswordStore(kUse, nullptr);
}

} // namespace
