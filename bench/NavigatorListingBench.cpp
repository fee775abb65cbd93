// The listing of a network navigator's POI folder: a PROPFIND reply of 5,000
// files read into FilesFound. Expected well under 20 ms per listing.
#include "NavigatorBackend.h"
#include "NetworkNavigator.h"

#include <benchmark/benchmark.h>

namespace {

// Answers the listing from memory, so only the reading is measured.
class ListingOnly : public NavigatorBackend
{
public:
    explicit ListingOnly(QByteArray reply) : m_reply(std::move(reply)) {}
    NavigatorReply Get(const QString &, qint64) override { return {}; }
    NavigatorReply Propfind(const QString &) override { return {true, 207, m_reply}; }
    NavigatorReply Delete(const QString &) override { return {}; }
    NavigatorReply Upload(const QString &, const QList<UploadFile> &) override { return {}; }
    bool Download(const QString &, const QString &, qint64) override { return false; }

private:
    QByteArray m_reply;
};

QByteArray Reply(int files)
{
    QByteArray reply = "<?xml version=\"1.0\"?>\r\n<D:multistatus xmlns:D=\"DAV:\">\r\n";
    for (int i = 0; i < files; ++i)
        reply += "<D:response><D:href>/personal/pois/Point%20list%20" + QByteArray::number(i) +
                 (i % 3 ? ".ov2" : ".bmp") +
                 "</D:href><D:propstat><D:prop><D:getcontentlength>1234</D:getcontentlength></D:prop>"
                 "<D:status>HTTP/1.1 200 OK</D:status></D:propstat></D:response>\r\n";
    return reply + "</D:multistatus>\r\n";
}

void BM_FindAllPOIFiles(benchmark::State &state)
{
    SetNavigatorBackend(std::make_unique<ListingOnly>(Reply(int(state.range(0)))));
    for (auto _ : state)
        benchmark::DoNotOptimize(NAV3_FindAllPOIFiles());
    SetNavigatorBackend(nullptr);
}
BENCHMARK(BM_FindAllPOIFiles)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace
