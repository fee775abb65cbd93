#pragma once
// Job pages that load and take every write (recorded); a test's fake
// answers the reads.

#include "ServicesPageJobs.h"

class AcceptingPageJobs : public ServicesPageJobs
{
public:
    bool LoadJobPage(int browser, const QString &page) override
    {
        record("LoadJobPage", browser, page);
        return true;
    }
    bool SetJobForm(int browser, const QString &form, const QString &text) override
    {
        record("SetJobForm", browser, form, text);
        return true;
    }
    bool SetJobField(int browser, const QString &field, const QString &text) override
    {
        record("SetJobField", browser, field, text);
        return true;
    }
};
