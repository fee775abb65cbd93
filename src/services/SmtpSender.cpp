/*
 * Sends a mail with attachments through the user's own mail server, using libcurl over TLS, and
 * explains failures in the user's language. ReadSmtpAccount supplies what the settings hold; the
 * password and the certificate bytes, which ReadCaFile can read and check, must be put into the
 * account before SendSmtp runs. SendSmtp first checks everything it can locally, then sets up one
 * libcurl handle and performs the exchange, which blocks until it ends, times out or is stopped
 * through the shared flag. Its outcome carries a technical text and a reason code, and
 * SmtpFailureReason turns the code into a message.
 */
#include "SmtpSender.h"

#include "Mail.h"

#include "MyMail.h"

#include "InetFile.h"
#include "Language.h"
#include "SafeFile.h"
#include "Settings.h"

#include "CurlLibrary.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QUrl>

#include <memory>

namespace {

QString EmailSetting(const char *key, const QString &defaultValue = QString())
{
    return GetMyProfileString(kEmailSection, QLatin1String(key), defaultValue).trimmed();
}

// Zero and negative settings fall back to the default, because libcurl does not read a zero
// timeout as "at once": a zero total time means no limit.
int EmailSeconds(const char *key, int defaultValue)
{
    const int seconds = GetMyProfileInt(kEmailSection, QLatin1String(key), defaultValue);
    return seconds > 0 ? seconds : defaultValue;
}

// Covers CR and LF too, so an address that passes this check cannot start a new header line.
bool HasControlCharacter(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    }
    return false;
}

QString WithoutLineBreaks(QString text)
{
    // The pair goes first so that it becomes one blank: "A\r\nB" gives "A B", not two blanks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

// The address list as a header value.
QByteArray AddressHeader(const QList<MailAddress> &addresses)
{
    QByteArray value;
    for (const MailAddress &address : addresses) {
        if (!value.isEmpty())
            value += ", ";
        // The last "<" is also where ParseAddressList takes the mailbox from, so name and mailbox
        // are split at the same place. At position 0 there is no display name, and only the
        // mailbox is written.
        const int open = address.written.lastIndexOf(u'<');
        if (open > 0) {
            // The display name may need encoding; the mailbox never does.
            value += EncodedHeaderText(address.written.left(open).trimmed()) + " <" + address.mailbox.toUtf8() +
                     '>';
        } else {
            value += address.mailbox.toUtf8();
        }
    }
    return value;
}

// The attachment's header with its file name: quoted when it is printable
// ASCII, else as UTF-8 in the parameter form of RFC 2231.
QByteArray AttachmentDisposition(const QString &name)
{
    // A quote or a backslash also rules out the plain form, since it would need escaping between
    // the quotes. "plan.pdf" stays as it is; "é.txt" becomes "%C3%A9.txt" in the encoded form.
    bool plain = true;
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e || c == u'"' || c == u'\\')
            plain = false;
    }
    if (plain)
        return "Content-Disposition: attachment; filename=\"" + name.toLatin1() + '"';
    return "Content-Disposition: attachment; filename*=UTF-8''" + QUrl::toPercentEncoding(name);
}

// Frees the libcurl objects through the function table of the loaded library, so each unique_ptr
// must be given a deleter that points to that table. One type serves the handle, the mail's parts
// and the string lists.
struct CurlDeleter
{
    const platform::CurlLibrary *curl;
    void operator()(CURL *handle) const { curl->easy_cleanup(handle); }
    void operator()(curl_mime *mime) const { curl->mime_free(mime); }
    void operator()(curl_slist *list) const { curl->slist_free_all(list); }
};

// Adds a copy of the line to a list owned by the unique_ptr; the line itself may be a temporary.
void Append(std::unique_ptr<curl_slist, CurlDeleter> &list, const QByteArray &line)
{
    curl_slist *longer = list.get_deleter().curl->slist_append(list.get(), line.constData());
    // For a list that has entries libcurl returns the same head, so ownership is released before
    // the reset; otherwise the reset would free the list it is to keep. On null the old list stays
    // owned as it was.
    if (longer) {
        (void)list.release();
        list.reset(longer);
    }
}

// libcurl's progress call: a non-zero answer ends the exchange.
int StopWhenAsked(void *stop, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<const std::atomic<bool> *>(stop)->load() ? 1 : 0;
}

// The reason of a failed exchange from libcurl's result and its detail.
SmtpOutcome::Why WhyItFailed(CURLcode result, const QString &detail)
{
    switch (result) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return SmtpOutcome::UnknownHost;
    case CURLE_COULDNT_CONNECT:
        return SmtpOutcome::Unreachable;
    case CURLE_OPERATION_TIMEDOUT:
        return SmtpOutcome::NoAnswer;
    case CURLE_PEER_FAILED_VERIFICATION:
        return SmtpOutcome::Untrusted;
    case CURLE_SSL_CACERT_BADFILE:
        return SmtpOutcome::BadCaFile;
    case CURLE_SSL_CONNECT_ERROR:
        return SmtpOutcome::NoTls;
    case CURLE_LOGIN_DENIED:
    case CURLE_AUTH_ERROR:
        return SmtpOutcome::LoginRefused;
    case CURLE_ABORTED_BY_CALLBACK:
        return SmtpOutcome::Cancelled;
    // An attachment can pass the check in SendSmtp and still fail to open or read during the
    // exchange.
    case CURLE_READ_ERROR:
    case CURLE_FILE_COULDNT_READ_FILE:
        return SmtpOutcome::MissingFile;
    case CURLE_SEND_ERROR:
        // A refusal of the server: "<command> failed: <reply code>".
        if (detail.contains(QLatin1String(": 530")))
            return SmtpOutcome::LoginNeeded;
        // For example, "RCPT failed: 550" means that the server refused a recipient.
        if (detail.startsWith(QLatin1String("RCPT")))
            return SmtpOutcome::RecipientRefused;
        if (detail.startsWith(QLatin1String("MAIL")))
            return SmtpOutcome::SenderRefused;
        if (detail.startsWith(QLatin1String("DATA")) || detail.contains(QLatin1String("failed: ")))
            return SmtpOutcome::MailRefused;
        // Without a command or a reply code in the detail, the send error is taken as a lost
        // connection.
        return SmtpOutcome::BrokenOff;
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_WEIRD_SERVER_REPLY:
        return SmtpOutcome::BrokenOff;
    default:
        return SmtpOutcome::Other;
    }
}

} // namespace

// Leaves the password and the certificate bytes unset. If a certificate file is named, its bytes
// must be filled in before SendSmtp, which otherwise stops with BadCaFile.
SmtpAccount ReadSmtpAccount()
{
    SmtpAccount account;
    account.host = EmailSetting("SmtpHost");
    account.port = GetMyProfileInt(kEmailSection, QStringLiteral("SmtpPort"), 465);
    account.user = EmailSetting("SmtpUser");
    account.from = EmailSetting("SmtpFrom");
    // Many accounts log in with the mail address itself, so the user name stands in for a missing
    // sender; SendSmtp still checks that it is an address.
    if (account.from.isEmpty())
        account.from = account.user;
    account.caFile = EmailSetting("SmtpCaFile");
    account.connectSeconds = EmailSeconds("SmtpConnectSeconds", 15);
    account.totalSeconds = EmailSeconds("SmtpTotalSeconds", 120);
    // Whole seconds, rounded down: 1500 ms gives 1 and 999 ms gives 0, which SendSmtp raises to 1.
    account.stallSeconds = DownloadBounds().stallMs / 1000;
    return account;
}

// Names the first gap only, the server before the sender; an empty text means that both are filled
// in.
QString MissingAccountField(const SmtpAccount &account)
{
    if (account.host.isEmpty())
        return GetText(QStringLiteral("Messages"), QStringLiteral("M_MailNoServer"),
                       QStringLiteral("Vexa cannot send e-mails yet: the e-mail preferences name no mail server. "
                                      "Enter it under \"Server\"."));
    if (account.from.isEmpty())
        return GetText(QStringLiteral("Messages"), QStringLiteral("M_MailNoSender"),
                       QStringLiteral("Vexa cannot send e-mails yet: the e-mail preferences name no sender "
                                      "address. Enter your e-mail address under \"Sender address\"."));
    return {};
}

// Returns an empty text on success and a message for the user on failure. An empty path is a
// success with no bytes, which leaves libcurl to its default certificates.
QString ReadCaFile(const QString &path, QByteArray *bytes)
{
    bytes->clear();
    if (path.isEmpty())
        return {};
    // The path is filled into the first text before the advice is added, so the advice takes no
    // part in the replacement.
    const auto told = [&path](const char *key, const QString &text) {
        return GetText(QStringLiteral("Messages"), QLatin1String(key), text).arg(path) +
               GetText(QStringLiteral("Messages"), QStringLiteral("M_MailCertificateChoose"),
                       QStringLiteral("____Choose the certificate file of your mail server, or leave the field "
                                      "empty to trust the system's certificates."));
    };
    platform::ReadRefusal why = platform::ReadRefusal::None;
    // The size limit and the refusal of special files are left to ReadWholeFile; two of its
    // refusals get a message of their own, the others share the general one below.
    if (platform::ReadWholeFile(path, bytes, kMaxCaFileBytes, &why) != platform::ReadResult::Read) {
        if (why == platform::ReadRefusal::NotOrdinary)
            return told("M_MailCertificateNotFile",
                        QStringLiteral("The server certificate is not an ordinary file (it is a folder, a pipe or "
                                       "a device), so Vexa does not read it:__%1"));
        if (why == platform::ReadRefusal::TooLarge)
            return told("M_MailCertificateTooLarge",
                        QStringLiteral("The server certificate is larger than 4 MB, so it is no certificate "
                                       "file:__%1"));
        return GetText(QStringLiteral("Messages"), QStringLiteral("M_MailCertificateMissing"),
                       QStringLiteral("The server certificate cannot be read:__%1____Choose the certificate "
                                      "file of your mail server, or leave the field empty to trust the "
                                      "system's certificates."))
            .arg(path);
    }
    // Only looks for the opening line of a PEM certificate. Whether the content is usable shows
    // when libcurl loads it; a failure there comes back as BadCaFile.
    if (!bytes->contains("-----BEGIN CERTIFICATE-----")) {
        // Emptied so that the caller does not pass on content that was just refused.
        bytes->clear();
        return told("M_MailCertificateNoPem",
                    QStringLiteral("The server certificate holds no certificate in the PEM form (a text "
                                   "beginning \"-----BEGIN CERTIFICATE-----\"):__%1"));
    }
    return {};
}

// Splits first and checks afterwards. An empty list leaves ok true, so a caller that needs an
// address must test for that itself; one bad entry refuses the whole list.
QList<MailAddress> ParseAddressList(const QString &list, bool *ok)
{
    *ok = true;
    QList<MailAddress> addresses;
    QStringList entries;
    QString entry;
    bool quoted = false;
    int angle = 0;
    // Commas and semicolons separate only outside quotes and angle brackets: "\"Doe, A\" <a@b>;
    // c@d" gives two entries, as the first comma lies inside the quotes.
    for (const QChar c : list) {
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && c == u'<')
            ++angle;
        else if (!quoted && c == u'>' && angle > 0)
            --angle;
        if (!quoted && angle == 0 && (c == u',' || c == u';')) {
            entries << entry;
            entry.clear();
            continue;
        }
        entry += c;
    }
    // The last entry has no separator after it.
    entries << entry;
    for (const QString &text : std::as_const(entries)) {
        const QString written = text.trimmed();
        // Doubled or trailing separators are harmless: "a@b;;" gives one address.
        if (written.isEmpty())
            continue;
        QString mailbox = written;
        // The last "<" opens the mailbox, so a display name may hold one as well. If the closing
        // bracket is missing, the rest of the entry is the mailbox.
        const int open = written.lastIndexOf(u'<');
        if (open >= 0) {
            const int close = written.indexOf(u'>', open);
            mailbox = written.mid(open + 1, close < 0 ? -1 : close - open - 1).trimmed();
        }
        // A rough check of the form: an "@" and no blank or bracket in the mailbox. Control
        // characters are refused in the whole entry, because the display name goes into a header
        // too.
        if (HasControlCharacter(written) || !mailbox.contains(u'@') || mailbox.contains(u' ') ||
            mailbox.contains(u'<') || mailbox.contains(u'>')) {
            *ok = false;
            return {};
        }
        addresses.append({written, mailbox});
    }
    return addresses;
}

// Makes free text fit for one mail header. Line breaks become blanks first, so a subject cannot
// begin another header; printable ASCII then passes unchanged, and other text becomes UTF-8
// encoded words.
QByteArray EncodedHeaderText(const QString &text)
{
    const QString plain = WithoutLineBreaks(text);
    bool ascii = true;
    for (const QChar c : plain) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            ascii = false;
    }
    if (ascii)
        return plain.toLatin1();
    // Encoded words of at most 45 bytes of text each (75 characters on the
    // wire), never splitting a character.
    QByteArray encoded;
    QByteArray word;
    // Closes the current word. 45 bytes make 60 base64 characters, and with 10 in front and 2
    // behind the word is 72 long, within the limit of 75 in RFC 2047.
    auto flush = [&] {
        if (word.isEmpty())
            return;
        // The line break and blank fold the header. Mail readers drop white space between
        // neighbouring encoded words, so no blank appears in the text.
        if (!encoded.isEmpty())
            encoded += "\r\n ";
        encoded += "=?UTF-8?B?" + word.toBase64() + "?=";
        word.clear();
    };
    for (int i = 0; i < plain.size();) {
        // A surrogate pair is taken as one character; converted separately, its halves would not
        // give valid UTF-8.
        const int length = plain.at(i).isHighSurrogate() && i + 1 < plain.size() ? 2 : 1;
        const QByteArray bytes = plain.mid(i, length).toUtf8();
        // Tested before adding: 22 times "é" fills 44 bytes, a 23rd would make 46, so it starts
        // the next word.
        if (word.size() + bytes.size() > 45)
            flush();
        word += bytes;
        i += length;
    }
    flush();
    return encoded;
}

// Blocks the calling thread for up to the account's total time. The checks that need no network
// come first, each with its own reason; the handle and its options follow, then the envelope, the
// headers, the parts and the exchange. The stop flag may be null; if given, it must outlive the
// call.
SmtpOutcome SendSmtp(const SmtpAccount &account, const TMyMail &mail, const QString &cc,
                     const std::atomic<bool> *stop)
{
    SmtpOutcome outcome;
    if (account.host.isEmpty() || account.from.isEmpty()) {
        outcome.why = SmtpOutcome::NoAccount;
        outcome.error = QStringLiteral("no mail server or sender address is set");
        return outcome;
    }
    bool ok = false;
    const QList<MailAddress> to = ParseAddressList(mail.Recipients, &ok);
    // At least one recipient is needed, while the copy list below may be empty.
    if (!ok || to.isEmpty()) {
        outcome.why = SmtpOutcome::BadRecipient;
        outcome.error = QStringLiteral("the recipients are no list of addresses");
        return outcome;
    }
    const QList<MailAddress> copy = ParseAddressList(cc, &ok);
    if (!ok) {
        outcome.why = SmtpOutcome::BadCopy;
        outcome.error = QStringLiteral("the copy address is no list of addresses");
        return outcome;
    }
    const QList<MailAddress> from = ParseAddressList(account.from, &ok);
    // A mail has one envelope sender, so a list of several addresses is refused here.
    if (!ok || from.size() != 1) {
        outcome.why = SmtpOutcome::BadSender;
        outcome.error = QStringLiteral("the sender address is no address");
        return outcome;
    }
    // A chosen certificate file that was not read stops the sending, rather than quietly falling
    // back to the default certificates.
    if (!account.caFile.isEmpty() && account.caCertificates.isEmpty()) {
        outcome.why = SmtpOutcome::BadCaFile;
        outcome.error = QStringLiteral("the certificates of the CA file were not read");
        return outcome;
    }
    // Found here, a missing attachment costs no connection. Empty names are passed over, here and
    // when the parts are built.
    for (const QString &file : mail.AddFile) {
        if (!file.isEmpty() && !QFileInfo(file).isFile()) {
            outcome.why = SmtpOutcome::MissingFile;
            outcome.error = QStringLiteral("an attachment is missing: ") + file;
            return outcome;
        }
    }

    QString notLoaded;
    const platform::CurlLibrary *library = platform::Curl(&notLoaded);
    if (!library) {
        outcome.why = SmtpOutcome::NoMailLibrary;
        outcome.error = notLoaded;
        return outcome;
    }
    const CurlDeleter curlFree{library};
    // Declared before the lists and the mail's parts, so it is destroyed after them.
    std::unique_ptr<CURL, CurlDeleter> curl(library->easy_init(), curlFree);
    if (!curl) {
        outcome.error = QStringLiteral("no mail connection could be made");
        return outcome;
    }
    CURL *c = curl.get();
    // A host name of the settings goes into the address as a host only.
    QUrl url;
    url.setScheme(QStringLiteral("smtps"));
    // QUrl takes the setting as a host only: a text such as "host/path" is no valid host and ends
    // in BadHost instead of adding a path to the address.
    url.setHost(account.host);
    url.setPort(account.port);
    if (!url.isValid() || url.host().isEmpty()) {
        outcome.why = SmtpOutcome::BadHost;
        outcome.error = QStringLiteral("the mail server's name is no host name");
        return outcome;
    }
    const QByteArray address = url.toEncoded();
    library->easy_setopt(c, CURLOPT_URL, address.constData());
    // Zeroed, so that it reads as an empty text if libcurl writes no detail; libcurl keeps the
    // pointer, so the buffer must live through the exchange.
    char detail[CURL_ERROR_SIZE] = {};
    library->easy_setopt(c, CURLOPT_ERRORBUFFER, detail);
    // With the smtps scheme TLS starts before the first SMTP command. The checks below demand a
    // trusted certificate that names this host, and TLS 1.2 as the lowest version.
    library->easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    library->easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    library->easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    library->easy_setopt(c, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    // The CA file's certificates from memory (libcurl copies them): the
    // exchange opens no file of the settings, which could be a FIFO that
    // never answers.
    if (!account.caCertificates.isEmpty()) {
        // libcurl's struct takes a non-const pointer, hence the cast; the bytes are only read for
        // the copy.
        curl_blob certificates{const_cast<char *>(account.caCertificates.constData()),
                               size_t(account.caCertificates.size()), CURL_BLOB_COPY};
        library->easy_setopt(c, CURLOPT_CAINFO_BLOB, &certificates);
    }
    // Keeps libcurl from using signals for its timeouts, which would disturb a program with
    // several threads.
    library->easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    library->easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(account.connectSeconds));
    library->easy_setopt(c, CURLOPT_TIMEOUT, long(account.totalSeconds));
    library->easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // Together with the limit of 1 byte per second this ends an exchange that stands still before
    // the total time is over. Zero would switch the check off, hence at least 1. These timeouts
    // are reported as NoAnswer.
    library->easy_setopt(c, CURLOPT_LOW_SPEED_TIME, long(qMax(1, account.stallSeconds)));
    if (stop) {
        // The progress call is off by default, so without this line the stop flag would not be
        // looked at.
        library->easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
        library->easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &StopWhenAsked);
        // The cast only fits the void pointer of libcurl; StopWhenAsked makes it const again and
        // only reads it.
        library->easy_setopt(c, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool> *>(stop));
    }
    library->easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtps");
    const QByteArray user = account.user.toUtf8();
    QByteArray password = account.password.toUtf8();
    // Declared after the password, so it runs before those bytes are freed, and it does so on
    // every way out from here on.
    const auto wipe = qScopeGuard([&password] { password.fill('\0'); });
    // Without a user name no login is tried; a server that insists on one answers 530, which
    // becomes LoginNeeded.
    if (!user.isEmpty()) {
        library->easy_setopt(c, CURLOPT_USERNAME, user.constData());
        library->easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    }

    const QByteArray mailFrom = '<' + from.first().mailbox.toUtf8() + '>';
    library->easy_setopt(c, CURLOPT_MAIL_FROM, mailFrom.constData());
    std::unique_ptr<curl_slist, CurlDeleter> recipients(nullptr, curlFree);
    // Copies belong in the envelope as well, since the Cc header alone delivers nothing: two
    // recipients and one copy give three entries.
    for (const MailAddress &a : to + copy)
        Append(recipients, '<' + a.mailbox.toUtf8() + '>');
    // libcurl keeps only the pointer to a list, so the recipients and the headers must stay alive
    // until the exchange is over.
    library->easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());

    std::unique_ptr<curl_slist, CurlDeleter> headers(nullptr, curlFree);
    // This date format uses English names whatever the user's locale, so Latin-1 loses nothing.
    Append(headers, "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1());
    Append(headers, "From: " + AddressHeader(from));
    Append(headers, "To: " + AddressHeader(to));
    if (!copy.isEmpty())
        Append(headers, "Cc: " + AddressHeader(copy));
    Append(headers, "Subject: " + EncodedHeaderText(mail.Subject));
    library->easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());

    std::unique_ptr<curl_mime, CurlDeleter> mime(library->mime_init(c), curlFree);
    // The body is added first, so it comes ahead of the attachments.
    curl_mimepart *text = library->mime_addpart(mime.get());
    const QByteArray body = mail.Body.toUtf8();
    library->mime_data(text, body.constData(), size_t(body.size()));
    library->mime_type(text, "text/plain; charset=UTF-8");
    // Base64 carries UTF-8 and long lines over servers that take only short ASCII lines.
    library->mime_encoder(text, "base64");
    for (const QString &file : mail.AddFile) {
        if (file.isEmpty())
            continue;
        curl_mimepart *part = library->mime_addpart(mime.get());
        const QByteArray path = QFile::encodeName(file);
        // Stores only the path; the content is read during the exchange, so the file must still be
        // there then.
        library->mime_filedata(part, path.constData());
        library->mime_type(part, "application/octet-stream");
        library->mime_encoder(part, "base64");
        std::unique_ptr<curl_slist, CurlDeleter> disposition(nullptr, curlFree);
        // An own header replaces the one libcurl would build from the path, and so carries names
        // outside ASCII in the encoded form.
        Append(disposition, AttachmentDisposition(QFileInfo(file).fileName()));
        // The last argument hands the list to the part, which frees it with the mail; it is
        // therefore released here, as it would otherwise be freed twice.
        library->mime_headers(part, disposition.release(), 1);
    }
    library->easy_setopt(c, CURLOPT_MIMEPOST, mime.get());

    const CURLcode result = library->easy_perform(c);
    if (result == CURLE_OK) {
        outcome.result = SmtpOutcome::Sent;
        outcome.why = SmtpOutcome::NotFailed;
        return outcome;
    }
    // Only CURLE_LOGIN_DENIED gives this result; CURLE_AUTH_ERROR counts as Failed, though its
    // reason is LoginRefused too.
    outcome.result = result == CURLE_LOGIN_DENIED ? SmtpOutcome::LoginDenied : SmtpOutcome::Failed;
    // libcurl's own words and its detail ("RCPT failed: 550"); neither holds
    // the password.
    const QString said = QString::fromUtf8(detail).trimmed();
    outcome.error = QString::fromUtf8(library->easy_strerror(result));
    if (!said.isEmpty())
        outcome.error += QStringLiteral(" (") + said + u')';
    // Takes the bare detail and not the joined text, because WhyItFailed tests how it begins.
    outcome.why = WhyItFailed(result, said);
    return outcome;
}

// Gives the user's text for an outcome, empty when nothing failed. The account must be the one
// used for sending, since its server and port are named in several texts.
QString SmtpFailureReason(const SmtpOutcome &outcome, const SmtpAccount &account)
{
    const QString server = account.host;
    const QString port = QString::number(account.port);
    switch (outcome.why) {
    case SmtpOutcome::NotFailed:
        return {};
    case SmtpOutcome::NoAccount:
        return GetText(QStringLiteral("Messages"), QStringLiteral("M_MailWhyNoAccount"),
                       QStringLiteral("The e-mail preferences name no mail server or no sender address."));
    case SmtpOutcome::BadRecipient:
        return GetText(QStringLiteral("Messages"), QStringLiteral("M_MailWhyBadRecipient"),
                       QStringLiteral("An address to send to is not a valid e-mail address."));
    case SmtpOutcome::BadCopy:
        return GetText(QStringLiteral("Messages"), QStringLiteral("M_MailWhyBadCopy"),
                       QStringLiteral("The address for the copy is not a valid e-mail address."));
    case SmtpOutcome::BadSender:
        return GetText(
            QStringLiteral("Messages"), QStringLiteral("M_MailWhyBadSender"),
            QStringLiteral("The sender address in the e-mail preferences is not a valid e-mail address."));
    case SmtpOutcome::MissingFile:
        return GetText(QStringLiteral("Messages"), QStringLiteral("M_MailWhyMissingFile"),
                       QStringLiteral("A file to attach is missing or cannot be read."));
    case SmtpOutcome::BadHost:
        return GetText(
            QStringLiteral("Messages"), QStringLiteral("M_MailWhyBadHost"),
            QStringLiteral("The mail server in the e-mail preferences is not a valid server name."));
    case SmtpOutcome::UnknownHost:
        return GetText(QStringLiteral("Messages"), QStringLiteral("M_MailWhyUnknownHost"),
                       QStringLiteral("The mail server %1 was not found. Check its name in the e-mail "
                                      "preferences and your internet connection."))
            .arg(server);
    // Server and port are filled in by one call, so a "%2" within the server's name would not be
    // replaced in turn.
    case SmtpOutcome::Unreachable:
        return GetText(QStringLiteral("Messages"), QStringLiteral("M_MailWhyUnreachable"),
                       QStringLiteral("The mail server %1 could not be reached on port %2. Check the "
                                      "server and the port in the e-mail preferences."))
            .arg(server, port);
    case SmtpOutcome::NoAnswer:
        return GetText(QStringLiteral("Messages"), QStringLiteral("M_MailWhyNoAnswer"),
                       QStringLiteral("The mail server %1 did not answer in time."))
            .arg(server);
    case SmtpOutcome::Untrusted:
        return GetText(QStringLiteral("Messages"), QStringLiteral("M_MailWhyUntrusted"),
                       QStringLiteral("The certificate of the mail server %1 is not trusted, so no safe "
                                      "connection was made. For a private mail server, choose its "
                                      "certificate under \"Certificate\" in the e-mail preferences."))
            .arg(server);
    case SmtpOutcome::BadCaFile:
        return GetText(QStringLiteral("Messages"), QStringLiteral("M_MailWhyBadCaFile"),
                       QStringLiteral("The server certificate chosen in the e-mail preferences cannot be "
                                      "read as a certificate."));
    case SmtpOutcome::NoTls:
        return GetText(
                   QStringLiteral("Messages"), QStringLiteral("M_MailWhyNoTls"),
                   QStringLiteral("No secure connection could be made with the mail server %1 on port %2. "
                                  "Check that the port is the server's TLS port (often 465)."))
            .arg(server, port);
    case SmtpOutcome::LoginRefused:
        return GetText(QStringLiteral("Messages"), QStringLiteral("M_MailWhyLoginRefused"),
                       QStringLiteral("The mail server refused the user name or the password."));
    case SmtpOutcome::LoginNeeded:
        return GetText(QStringLiteral("Messages"), QStringLiteral("M_MailWhyLoginNeeded"),
                       QStringLiteral("The mail server asks for a login: enter the user name and the "
                                      "password in the e-mail preferences."));
    case SmtpOutcome::RecipientRefused:
        return GetText(QStringLiteral("Messages"), QStringLiteral("M_MailWhyRecipientRefused"),
                       QStringLiteral("The mail server refused an address to send to."));
    case SmtpOutcome::SenderRefused:
        return GetText(QStringLiteral("Messages"), QStringLiteral("M_MailWhySenderRefused"),
                       QStringLiteral("The mail server refused the sender address."));
    case SmtpOutcome::MailRefused:
        return GetText(QStringLiteral("Messages"), QStringLiteral("M_MailWhyMailRefused"),
                       QStringLiteral("The mail server refused the e-mail."));
    case SmtpOutcome::BrokenOff:
        return GetText(QStringLiteral("Messages"), QStringLiteral("M_MailWhyBrokenOff"),
                       QStringLiteral("The connection to the mail server %1 broke off."))
            .arg(server);
    case SmtpOutcome::Cancelled:
        return GetText(QStringLiteral("Messages"), QStringLiteral("M_MailWhyCancelled"),
                       QStringLiteral("The sending was cancelled."));
    // The one reason that shows the technical text, because it says why the library could not be
    // loaded.
    case SmtpOutcome::NoMailLibrary:
        return GetText(QStringLiteral("Messages"), QStringLiteral("M_MailWhyNoMailLibrary"),
                       QStringLiteral("E-mail cannot be sent on this computer: %1"))
            .arg(outcome.error);
    // Leaves the switch for the general text at the end, which also catches a reason without a
    // case of its own.
    case SmtpOutcome::Other:
        break;
    }
    return GetText(QStringLiteral("Messages"), QStringLiteral("M_MailWhyOther"),
                   QStringLiteral("The mail server %1 could not be used."))
        .arg(server);
}
