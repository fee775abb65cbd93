#pragma once
// One HTTP request of the program, read on the calling (user-interface)
// thread: the road every request to a server takes (the downloads and URL
// checks of InetFile.h, the navigator reached as a network device).
//
// Each request has a total deadline and a stall limit, and ends at once when
// it is interrupted (ProcessMessages.h: the Cancel of the command that waits,
// a termination signal). It waits in a local event loop with the caller's
// event flags; while the busy sign of a waiting command shows, it also takes
// the user's input, which can then only reach the sign's Cancel.

#include "ProcessMessages.h"

#include <QByteArray>
#include <QDateTime>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QString>
#include <QTimer>

#include <functional>

class QNetworkReply;
class QUrl;

// The time bounds of one request.
struct RequestBounds
{
    int stallMs = 60000;     // nothing received nor sent for this long
    int deadlineMs = 120000; // from the start to the last byte
    int connectMs = 0;       // the request must have gone out by then; 0: the stall limit
};

class HttpRequest
{
public:
    struct Options
    {
        QByteArray verb = "GET";
        QByteArray body;
        QByteArray contentType;      // empty: none sent
        QByteArray agent;            // the User-Agent; empty: Qt's own
        bool followRedirects = true; // never from https to http; false: a redirect is the answer
        bool throughProxy = true;    // the program's proxies (MyProxy.h); false: direct
        RequestBounds bounds;
        QEventLoop::ProcessEventsFlags waitFlags = QEventLoop::AllEvents;
        QDateTime ifModifiedSince; // valid: the body only when the server's copy is newer
    };

    // Why a request ended before its answer was complete.
    enum class Stop {
        None,        // it ran to its end (or failed by itself)
        Stalled,     // nothing moved for the stall limit (or it did not go out in time)
        Deadline,    // the total deadline passed
        Interrupted, // the user's Cancel or a termination signal
        Abandoned,   // the caller stopped it (Abort)
    };

    HttpRequest(const QUrl &url, const Options &options);
    ~HttpRequest(); // aborts what is still running
    HttpRequest(const HttpRequest &) = delete;
    HttpRequest &operator=(const HttpRequest &) = delete;

    // Waits for the head of the final response (after redirections when they
    // are followed); false when none came.
    bool WaitForHeaders();
    // The status of the final response; 0 when none arrived. A refused log-on
    // that Qt reports as an error counts as 401 or 407.
    int Status() const;
    QByteArray RawHeader(const char *name) const;
    // The date the server gives its copy (Last-Modified); invalid without one.
    QDateTime LastModified() const;
    // The next block of at most maxSize bytes, once one is there; empty at
    // the end of the body and when the transfer failed or was stopped.
    QByteArray ReadBlock(qint64 maxSize);
    // True when the whole body arrived: no error, and as many bytes as the
    // response announced (unless it came compressed and Qt unpacked it).
    bool BodyComplete() const;
    // True when the reply ended with an error of the transport (not a status).
    bool TransportFailed() const;
    // The request reached the server (it was sent whole).
    bool Sent() const { return sent_; }
    Stop Stopped() const { return stop_; }
    // Ends the request now.
    void Abort();

private:
    void WaitFor(const std::function<bool()> &ready);
    void Moved();
    void End(Stop why);

    QEventLoop loop_;
    QNetworkAccessManager manager_;
    QNetworkReply *reply_ = nullptr; // owned by manager_
    QTimer stall_;
    QTimer deadline_;
    QTimer watch_; // looks for an interruption now and then
    WaitInterruption interruption_;
    Options options_;
    qint64 received_ = 0;
    bool sent_ = false;
    Stop stop_ = Stop::None;
};
