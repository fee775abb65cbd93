// Address lists and header texts as the built-in sender puts them on the
// wire: a list it accepts never carries a line break or a mailbox without
// "@", and an encoded header text breaks lines only where it folds.
#include "FuzzSupport.h"

#include "Mail.h"
#include "SmtpSender.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QuietProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    bool ok = false;
    for (const MailAddress &address : ParseAddressList(text, &ok)) {
        if (!ok || address.mailbox.contains(u'\r') || address.mailbox.contains(u'\n') ||
            !address.mailbox.contains(u'@'))
            std::abort();
    }
    QByteArray header = EncodedHeaderText(text);
    header.replace("\r\n ", "");
    if (header.contains('\r') || header.contains('\n'))
        std::abort();
    const QString link = MailToLink(text, text, text);
    if (link.contains(u'\r') || link.contains(u'\n') || link.count(u'?') != 1 || link.count(u'&') != 1)
        std::abort();
    PassesAddressTest(text);
    return 0;
}
