// The removal of a tourist-information set's files through the planning
// tools: the listed files inside the data folder, "DPPois/TIM/" and
// "TIMtmp/", and never what lies outside the data folder.
#include "ToolsServices.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class ListedSet : public ServicesPOIs
{
public:
    QStringList files;
    QStringList TIMBestanden() override { return files; }
    void ClearTIMBestanden() override { files.clear(); }
};

class RemoveTIMFiles : public ::testing::Test
{
protected:
    QTemporaryDir data, outside;
    FormVexaState state;
    Services services;
    ListedSet *set = nullptr;

    void SetUp() override
    {
        PadDocCaption = data.path() + u'/';
        auto pois = std::make_unique<ListedSet>();
        set = pois.get();
        services.POIs.replace(std::move(pois));
    }
    QString Data(const QString &path) const { return PadDocCaption + path; }
    void Make(const QString &path)
    {
        QDir().mkpath(QFileInfo(path).path());
        WriteBytes(path, "x");
    }
    void Remove() { ToolsServices(state, services).RemoveTIMFiles(); }
};

TEST_F(RemoveTIMFiles, NothingListedAndNoFoldersRemovesNothing)
{
    Make(Data("Vexa.kxl"));
    Make(Data("DPPois/Castles.txt"));
    Remove();
    EXPECT_TRUE(QFileInfo::exists(Data("Vexa.kxl")));
    EXPECT_TRUE(QFileInfo::exists(Data("DPPois/Castles.txt")));
}

TEST_F(RemoveTIMFiles, TheListedFilesAndBothFoldersGoAndTheListIsEmptied)
{
    const QStringList listed = {Data("Trip1.ov2"), Data("TIM/Sub/Trip1.bmp"), Data("Missing.ov2")};
    for (const QString &file : listed.mid(0, 2))
        Make(file);
    for (const char *path : {"DPPois/TIM/Trip1.ov2", "TIMtmp/Trip1/info.txt", "TIMtmp/Trip1/pictures/a.jpg"})
        Make(Data(path));
    Make(Data("DPPois/Castles.txt"));
    set->files = listed;
    Remove();
    for (const QString &gone : listed + QStringList{Data("DPPois/TIM"), Data("TIMtmp")})
        EXPECT_FALSE(QFileInfo::exists(gone)) << gone.toStdString();
    EXPECT_TRUE(QFileInfo::exists(Data("DPPois/Castles.txt")));
    EXPECT_TRUE(set->files.isEmpty());
}

TEST_F(RemoveTIMFiles, WhatLiesOutsideTheDataFolderIsLeftAlone)
{
    const QString keep = outside.filePath("keep.txt");
    const QString keptFolder = outside.filePath("folder");
    Make(keep);
    Make(keptFolder + "/inner.txt");
    // Listed: a file outside, the same through "..", a link inside the data
    // folder to it, and a file below a linked folder that leads out.
    ASSERT_TRUE(QFile::link(keep, Data("link.ov2")));
    ASSERT_TRUE(QFile::link(keptFolder, Data("away")));
    set->files = {keep, Data("../" + QFileInfo(outside.path()).fileName() + "/keep.txt"), Data("link.ov2"),
                  Data("away/inner.txt")};
    // Links in the staging folder, and an overlay folder that is a link.
    Make(Data("TIMtmp/own.txt"));
    ASSERT_TRUE(QFile::link(keptFolder, Data("TIMtmp/folder")));
    ASSERT_TRUE(QFile::link(keep, Data("TIMtmp/file")));
    QDir().mkpath(Data("DPPois"));
    ASSERT_TRUE(QFile::link(keptFolder, Data("DPPois/TIM")));

    Remove();
    EXPECT_TRUE(QFileInfo::exists(keep));
    EXPECT_TRUE(QFileInfo::exists(keptFolder + "/inner.txt"));
    EXPECT_FALSE(QFileInfo(Data("link.ov2")).isSymLink()) << "a link is removed as a link";
    EXPECT_FALSE(QFileInfo::exists(Data("TIMtmp")));
    EXPECT_FALSE(QFileInfo(Data("DPPois/TIM")).isSymLink());
    EXPECT_TRUE(set->files.isEmpty());
}

} // namespace
