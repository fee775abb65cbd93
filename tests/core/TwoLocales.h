#pragma once
// Runs a test body under several user locales: number texts in files and
// pages must come out the same whether the user writes "1.5" or "1,5".

#include <QByteArray>
#include <QLocale>
#include <QString>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

class UnderLocale : public ::testing::TestWithParam<const char *>
{
protected:
    void SetUp() override
    {
        savedQt_ = QLocale();
        savedC_ = std::setlocale(LC_ALL, nullptr);
        QLocale::setDefault(QLocale(QString::fromLatin1(GetParam())));
        // The C library's locale too, where the machine has it.
        std::setlocale(LC_ALL, (std::string(GetParam()) + ".UTF-8").c_str());
        // The run under a compiled German locale must really have the comma.
        if (std::getenv("VEXA_TEST_COMMA_LOCALE") && std::string(GetParam()) == "de_DE") {
            ASSERT_STREQ(std::localeconv()->decimal_point, ",");
            ASSERT_EQ(QLocale::system().decimalPoint(), ",");
        }
    }
    void TearDown() override
    {
        QLocale::setDefault(savedQt_);
        std::setlocale(LC_ALL, savedC_.c_str());
    }

private:
    QLocale savedQt_;
    std::string savedC_;
};

#define VEXA_LOCALES ::testing::Values("C", "de_DE", "nl_NL")
