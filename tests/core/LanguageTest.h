#pragma once
// A data folder of its own for each language test, with the language state
// reset before and after.

#include "AppGlobals.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class LanguageFixture : public ::testing::Test
{
protected:
    QTemporaryDir dataFolder;

    void SetUp() override
    {
        ResetLanguage();
        PadDocCaption = dataFolder.path() + "/";
    }
    void TearDown() override
    {
        ResetLanguage();
        PadDocCaption.clear();
    }

    // Copies a language file of tests/core/languages into the data folder.
    void InstallLanguageFile(const QString &name) const
    {
        const QString source = QStringLiteral(VEXA_LANGUAGE_FIXTURES "/") + name;
        ASSERT_TRUE(QFile::copy(source, PadDocCaption + name)) << source.toStdString();
    }

    static void ResetLanguage()
    {
        Taal.clear();
        TaalBestand.clear();
        myLanguageContent.clear();
        TTOnly = 0;
        WebShopLink.clear();
    }
};
