#pragma once
// Drives a page file the way the program's field channel does: one posted
// message per read or write, answered by one console line that begins with the
// message's id. Used by the page tests only.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

class QWebEngineView;
class QWebEngineProfile;
class ConsolePage;

class PageDriver : public QObject
{
public:
    PageDriver();
    ~PageDriver() override;

    // Loads the file and waits until the page has loaded.
    bool load(const QString &file);
    // Hides the page, lets the browser engine discard it (as the program
    // lets go the page of a tab not shown) and shows it again: the page loads
    // its address again, as a discarded page. True once it has loaded.
    bool discardAndShowAgain();
    // Writes a field (or a form); true when the page answered.
    bool write(const QString &name, const QString &text, bool form = false);
    // Reads a field (or a form); *answered tells whether the page answered.
    QString read(const QString &name, bool form = false, bool *answered = nullptr);
    // The console line of the last answer, whole.
    QString lastAnswer() const { return m_lastAnswer; }
    // Runs a script in the page and returns its result.
    QVariant eval(const QString &script);
    // Pumps events until the condition holds; false when the deadline passed.
    bool waitFor(const std::function<bool()> &condition, int timeoutMs = 30000);
    // Waits until a field holds the value.
    bool waitForField(const QString &name, const QString &value, int timeoutMs = 30000);
    // Console lines that were not channel answers.
    QStringList otherConsoleLines() const;

    // The channel's content encoding: every UTF-8 byte as "%" and two hex digits.
    static QString Encode(const QString &text);

private:
    QString exchange(const QString &name, const QString &type, const QString &kind, const QString &content,
                     bool *answered);

    std::unique_ptr<QWebEngineProfile> m_profile;
    std::unique_ptr<QWebEngineView> m_view;
    ConsolePage *m_page = nullptr;
    QStringList m_ids;
    QString m_lastAnswer;
};
