#pragma once
// Pages without the engine: a stand-in for the field channel that answers
// reads from a script and logs every read and write, page by page. Pages are
// told apart by number (Page(n)); the stand-in never looks behind the
// pointer. A null browser gets no answer, as from the real channel.

#include "PageChannel.h"

#include <QFile>
#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

class FakePages final : public PageChannelStandIn
{
public:
    FakePages() : previous_(InstallPageChannelStandIn(this)) {}
    ~FakePages() override { InstallPageChannelStandIn(previous_); }

    static ChromiumBrowser *Page(int n) { return reinterpret_cast<ChromiumBrowser *>(quintptr(n) * 64); }

    // Reads of the field answer these texts in turn, the last one for good;
    // std::nullopt stands for a page that does not answer.
    void answer(int page, const QString &field, QList<std::optional<QString>> texts)
    {
        answers_[Key(page, field)] = std::move(texts);
    }

    // "<page>:<field>=<text>" for writes and "<page>:<field>?" for reads,
    // oldest first.
    QStringList log;
    // Called at each exchange (a test looks at the program's state then).
    std::function<void()> onExchange;

    // The fields used on one page.
    QSet<QString> fieldsOf(int page) const
    {
        QSet<QString> fields;
        const QString prefix = QString::number(page) + u':';
        for (const QString &entry : log) {
            if (entry.startsWith(prefix))
                fields.insert(entry.mid(prefix.size()).section(QRegularExpression("[=?]"), 0, 0));
        }
        return fields;
    }

    std::optional<QString> exchange(ChromiumBrowser *browser, const QString &elementName, int, bool write,
                                    const QString &text) override
    {
        if (!browser)
            return std::nullopt;
        const int page = int(reinterpret_cast<quintptr>(browser) / 64);
        if (onExchange)
            onExchange();
        if (write) {
            log.append(QString::number(page) + u':' + elementName + u'=' + text);
            return QString();
        }
        log.append(QString::number(page) + u':' + elementName + u'?');
        auto it = answers_.find(Key(page, elementName));
        if (it == answers_.end() || it->isEmpty())
            return QString();
        const std::optional<QString> reply = it->first();
        if (it->size() > 1)
            it->removeFirst();
        return reply;
    }

private:
    static QString Key(int page, const QString &field) { return QString::number(page) + u':' + field; }

    QHash<QString, QList<std::optional<QString>>> answers_;
    PageChannelStandIn *previous_ = nullptr;
};

// The fields and forms of a page file as page/fields.txt lists them.
inline QSet<QString> ListedFields(const QString &fieldsFile, const QString &pageFile)
{
    QSet<QString> names;
    QFile file(fieldsFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return names;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        const QStringList parts = line.simplified().split(u' ');
        if (parts.size() == 3 && parts[0] == pageFile)
            names.insert(parts[2]);
    }
    return names;
}
