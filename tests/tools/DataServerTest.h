#pragma once
// A data folder of the test's own and a stand-in data server on 127.0.0.1
// that the start's downloads ask ("/vexadata/").

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "ZipArchive.h"

#include "TestFiles.h"
#include "TestHttpServer.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class DataServerTest : public ::testing::Test
{
protected:
    using Response = TestHttpServer::Response;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        PadDocCaption = dir.path() + "/data/";
        ASSERT_TRUE(QDir().mkpath(PadDocCaption));
        state.ServerAvailable = 1;
        state.lblInternetData.Caption = server.url("/vexadata/");
    }
    void TearDown() override { PadDocCaption.clear(); }

    // The bytes of a zip archive built from name, content pairs.
    QByteArray Zip(const QList<QPair<QString, QByteArray>> &entries)
    {
        const QString path = dir.path() + "/built.zip";
        EXPECT_TRUE(WriteZipArchive(path, entries));
        return ReadBytes(path);
    }

    QTemporaryDir dir;
    TestHttpServer server;
    FormVexaState state;
    Services services;
};
