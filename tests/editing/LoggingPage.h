#pragma once
// The map page as the editing commands see it: every write logged as
// "field=text"; other calls (RepaintMap, …) are recorded by the default.
// And the editing service with its undo snapshots logged instead of taken.

#include "EditingServices.h"
#include "Services.h"

#include <QStringList>

// The page as the point list sees it: every write logged as "field=text".
class LoggingPage : public ServicesMapPage
{
public:
    QStringList sent;
    bool takes = true;

    bool SetPageField(TFormMaps *, const QString &field, const QString &text) override
    {
        sent.append(field + u'=' + text);
        return takes;
    }
    bool SetPageForm(TFormMaps *, const QString &form, const QString &text) override
    {
        sent.append(form + u'=' + text);
        return takes;
    }
    bool MapPageLoaded(TFormMaps *) override { return true; }
    QStringList Actions() const
    {
        QStringList actions;
        for (const QString &s : sent) {
            if (s.startsWith(u"thisaction="))
                actions.append(s.mid(11));
        }
        return actions;
    }
};

// The real editing service with its snapshots logged instead of taken.
class SnapshotLog : public EditingServices
{
public:
    using EditingServices::EditingServices;
    QList<int> snapshots;
    bool MaakUndoPunt(int action) override
    {
        snapshots.append(action);
        return true;
    }
};
