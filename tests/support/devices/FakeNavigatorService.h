#pragma once
// A navigator service for testing the callers of the device operations:
// the handheld, the portable (MTP) device and the cloud account are folders
// (device paths and item names are taken below them), and a switch makes
// every copy to a device fail. Header only, so a test needs no device
// library; it stays beside the simulated-device kit.

#include "ServicesNavigator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

class FakeNavigatorService : public ServicesNavigator
{
public:
    // Each folder ends without "/"; device paths begin with one.
    FakeNavigatorService(const QString &handheld, const QString &portable, const QString &cloud)
        : handheld(handheld), portable(portable), cloud(cloud)
    {
        for (const QString &folder : {handheld, portable, cloud})
            QDir().mkpath(folder);
    }

    QString handheld, portable, cloud;
    bool failCopies = false; // every copy or upload to a device fails

    int CurrentGarminMode() override { return 0; }
    QString NewNameInCaseFromWPD(const QString &) override { return {}; }
    bool PDA_FileExists(const QString &path) override { return QFileInfo::exists(handheld + path); }
    bool PDA_CopyFile(const QString &source, const QString &target) override
    {
        record("PDA_CopyFile", source, target);
        return Copy(source, handheld + target);
    }
    bool WPD_FileExists(const QString &, const QString &path) override
    {
        return QFileInfo::exists(portable + path);
    }
    bool WPD_CopyFile(const QString &deviceId, const QString &source, const QString &target) override
    {
        record("WPD_CopyFile", deviceId, source, target);
        return Copy(source, portable + target);
    }
    bool Nav4_FileExists(const QString &name) override { return QFileInfo::exists(cloud + u'/' + name); }
    bool Nav4_Delete(const QString &name) override
    {
        record("Nav4_Delete", name);
        return QFile::remove(cloud + u'/' + name);
    }
    bool Nav4_Upload(const QString &file, bool) override
    {
        record("Nav4_Upload", QFileInfo(file).fileName());
        return Copy(file, cloud + u'/' + QFileInfo(file).fileName());
    }

private:
    // A failed copy leaves the device's file as it was.
    bool Copy(const QString &source, const QString &target)
    {
        if (failCopies)
            return false;
        QFile::remove(target);
        return QFile::copy(source, target);
    }
};
