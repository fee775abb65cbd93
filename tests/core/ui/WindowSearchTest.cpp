/*
 * Checks the search for windows by title pattern and the reading of a folder out of a dialog, on
 * the program's own widgets. The pattern rules are tested alone first, then through
 * FindWindowLike, which walks windows and their children. The dialog helpers build on the same
 * idea: one finds the child that holds a path, the other returns a file dialog's folder and leaves
 * it in the global MyDialogPath too.
 */
#include "WindowSearch.h"
#include "AppGlobals.h"

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(WindowSearch, PatternsMatchTitles)
{
    // Matching is case-sensitive, blanks around the pattern are dropped, and without a star the
    // whole title must agree. Text after a star is looked up at its first occurrence, with no
    // second try further on.
    struct Case
    {
        const char *text;
        const char *pattern;
        bool matches;
    } cases[] = {
        {"Google Earth Pro", "Google Earth*", true},
        {"My Google Earth", "Google Earth*", false},
        {"TomTom HOME", "TomTom HOME", true},
        {"TomTom HOME 2", "TomTom HOME", false},
        {"tomtom home", "TomTom HOME", false},
        {"TomTom HOME", " TomTom HOME ", true},
        {"Route - Vexa", "*Vexa", true},
        {"Vexa route - Vexa", "*Vexa", false}, // the first "Vexa" does not end the title
        {"Vexa route - Vexa", "*route*", true},
        {"Vexa", "*xyz*", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WindowTextMatches(c.text, c.pattern), c.matches) << c.text << " / " << c.pattern;
}

TEST(WindowSearch, FindsTheProgramsOwnWindowsChildrenFirst)
{
    QWidget main;
    main.setWindowTitle("Vexa - route");
    // The label has the same text as its parent's title, so the search order alone decides which
    // of the two is returned.
    auto *label = new QLabel("Vexa - route", &main);
    QWidget other;
    other.setWindowTitle("Google Earth Pro");

    EXPECT_EQ(FindWindowLike(nullptr, "Google Earth*"), &other);
    EXPECT_EQ(FindWindowLike(nullptr, "Vexa*"), label) << "a window's children are searched before it";
    EXPECT_EQ(FindWindowLike(&main, "*route"), label);
    EXPECT_EQ(FindWindowLike(nullptr, "TomTom HOME"), nullptr);
}

TEST(WindowSearch, PathHandlesHoldAFolder)
{
    QWidget dialog;
    auto *plain = new QLineEdit("no folder", &dialog);
    auto *path = new QLineEdit("/home/me/routes", &dialog);
    // Both edits match the class pattern, but the first one's text is no folder and it is passed
    // over. Once it holds "/tmp" it wins as the earlier child.
    EXPECT_EQ(GetPathHandleFromDialog(&dialog, "QLine*"), path);
    plain->setText("/tmp");
    EXPECT_EQ(GetPathHandleFromDialog(&dialog, "QLine*"), plain);
    EXPECT_EQ(GetPathHandleFromDialog(&dialog, "ToolbarWindow32"), nullptr);
}

TEST(WindowSearch, FileDialogsTellTheirFolder)
{
    QTemporaryDir dir;
    QFileDialog dialog(nullptr, "Open", dir.path());
    // Qt's own dialog is made of widgets that can be inspected, which a native one would not
    // offer.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    EXPECT_EQ(GetPathFromDialog(&dialog), QDir(dir.path()).absolutePath());
    EXPECT_EQ(MyDialogPath, QDir(dir.path()).absolutePath());
    QWidget other;
    EXPECT_EQ(GetPathFromDialog(&other), "");
    // A window that is no file dialog also clears the global, so the folder of the previous dialog
    // does not linger.
    EXPECT_EQ(MyDialogPath, "");
}

} // namespace
