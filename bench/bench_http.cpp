// 5,000 small GETs from 4 threads to a loopback server: through KVXHttpClient, and on bare libcurl easy
// handles reused per thread, in the same run. The client should cost at most 1.2x the bare transfers.

#include "KVXHttpClient.h"
#include "KVXHttpRequest.h"
#include "KVXHttpResponse.h"
#include "RatioReporter.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <httplib.h>

#include <QBuffer>

#include <atomic>
#include <cstdio>
#include <map>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr int kRequests = 5000;
constexpr int kThreads = 4;

// Written once in main(), before the benchmarks start their threads, and only read afterwards.
int g_port = 0;

std::string url()
{
    return "http://127.0.0.1:" + std::to_string(g_port) + "/small";
}

// libcurl takes any count other than the full size as a write error and aborts the transfer, so
// the whole block is reported as consumed.
size_t discard(char*, size_t size, size_t items, void*)
{
    return size * items;
}

// Runs one() kRequests times over kThreads new threads and returns when all have ended. one() is
// called from several threads at once and must allow that.
void runThreads(const std::function<bool()>& one, benchmark::State& state)
{
    std::atomic<int> next{0}, failed{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            // The atomic increment gives out the numbers 0 to 4999 once each, so a faster thread
            // takes more requests. Each thread stops on its first number from 5000 up.
            while (next++ < kRequests)
                if (!one())
                    ++failed;
        });
    for (auto& t : threads)
        t.join();
    if (failed)
        state.SkipWithError("requests failed");
}

void BM_BareCurl(benchmark::State& state)
{
    for (auto _ : state) {
        std::vector<CURL*> handles;
        std::atomic<int> slot{0};
        for (int i = 0; i < kThreads; ++i)
            handles.push_back(curl_easy_init());
        // Each worker sees its own copy, which starts as null because runThreads() makes new
        // threads. It takes a handle on its first request and keeps it, so the connection can be
        // reused.
        thread_local CURL* mine = nullptr;
        runThreads(
            [&] {
                if (!mine)
                    mine = handles[slot++];
                // libcurl copies the URL, so the temporary string may go away after the call.
                curl_easy_setopt(mine, CURLOPT_URL, url().c_str());
                curl_easy_setopt(mine, CURLOPT_WRITEFUNCTION, discard);
                // Keeps libcurl from using signals, which are not suited to a process with several
                // threads.
                curl_easy_setopt(mine, CURLOPT_NOSIGNAL, 1L);
                long code = 0;
                const bool ok = curl_easy_perform(mine) == CURLE_OK &&
                                curl_easy_getinfo(mine, CURLINFO_RESPONSE_CODE, &code) == CURLE_OK &&
                                code == 200;
                return ok;
            },
            state);
        // The workers have been joined by now, so no handle is still in use.
        for (CURL* h : handles)
            curl_easy_cleanup(h);
        mine = nullptr;
    }
}

void BM_KVXHttpClient(benchmark::State& state)
{
    for (auto _ : state) {
        // One client serves all four threads, unlike the handle per thread of the floor. Creating
        // it is part of the measured time, as is creating the handles there.
        std::unique_ptr<KVXHttpClient> client(KVXHttpClient::create(KVXHttpClientConfiguration()));
        const QString target = QString::fromStdString(url());
        runThreads(
            [&] {
                QByteArray body;
                // The buffer writes into body, and the request holds a pointer to the buffer, so
                // they are declared in this order and destroyed in the reverse one.
                QBuffer device(&body);
                device.open(QIODevice::WriteOnly);
                KVXHttpRequest request(target, KVXHttp::HTTP_GET);
                request.setResponseBody(&device);
                std::unique_ptr<KVXHttpResponse> response(client->perform(&request));
                return response->getResponseCode() == 200;
            },
            state);
    }
}

// The work is done on other threads, so real time is what counts. Iterations and real time also
// become part of the benchmark's name, which main() uses as a key.
BENCHMARK(BM_BareCurl)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_KVXHttpClient)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // Called before any other thread exists, as libcurl's global setup wants.
    curl_global_init(CURL_GLOBAL_ALL);
    httplib::Server server;
    // httplib keeps a pool thread busy for as long as a connection stays open, so the pool is
    // larger than the number of client threads.
    server.new_task_queue = [] { return new httplib::ThreadPool(8); };
    server.set_tcp_nodelay(true);
    server.Get("/small", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("{\"ok\":true}", "application/json");
    });
    // Binding before the listener starts lets the system choose a free port and makes it known to
    // url() in time.
    g_port = server.bind_to_any_port("127.0.0.1");
    std::thread listener([&] { server.listen_after_bind(); });
    while (!server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(2));

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // stop() makes listen_after_bind() return. Without it the join would wait forever.
    server.stop();
    listener.join();

    // The keys repeat the registered names in full; a change to Iterations() or UseRealTime()
    // above must be made here too.
    const double bare = reporter.seconds["BM_BareCurl/iterations:3/real_time"];
    const double ours = reporter.seconds["BM_KVXHttpClient/iterations:3/real_time"];
    RatioReporter::printRatio("KVXHttpClient / bare libcurl", ours, bare, 1.2);
    return 0;
}
