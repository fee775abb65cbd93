#pragma once
// The tools' page jobs in the two browsers of the hidden job window
// (TFormBrowsers), through the field channel.

#include "ServicesPageJobs.h"

struct FormVexaState;

class PageJobsBrowser final : public ServicesPageJobs
{
public:
    explicit PageJobsBrowser(const FormVexaState &state) : state_(state) {}

    bool LoadJobPage(int browser, const QString &pageBaseName) override;
    bool SetJobForm(int browser, const QString &formName, const QString &text) override;
    bool SetJobField(int browser, const QString &fieldName, const QString &text) override;
    QString JobField(int browser, const QString &fieldName) override;
    QString JobForm(int browser, const QString &formName) override;
    // Opens the job window only when none is open; closing frees it.
    bool OpenJobWindow(bool open) override;

private:
    const FormVexaState &state_;
};
