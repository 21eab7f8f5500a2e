// Every outcome of a transfer over real loopback HTTP against the demo catalogue.
// Runs with TZ=Asia/Shanghai, set by the test's environment.
#include "catalogue_server.h"
#include "platform/file_attributes.h"
#include "platform/loopback_server.h"
#include "platform/ui_dispatcher.h"
#include "queued_call.h"
#include "upgrade/au_http.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <netinet/in.h>
#include <ostream>
#include <sys/socket.h>
#include <system_error>
#include <unistd.h>
#include <vector>

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Runs the event loop as the client does, idle until something arrives, until Condition holds.
bool RunEventsUntil(const std::function<bool()>& condition, int milliseconds = 20000) {
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, [&] {
        if (condition())
            loop.quit();
    });
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    check.start(1);
    if (!condition())
        loop.exec();
    return condition();
}

// The bytes of /bench/blob, as the catalogue makes them.
QByteArray Blob(qint64 size) {
    QByteArray bytes(size, '\0');
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 131 + (i >> 10)) & 0xff);
    return bytes;
}

// The notifications of one transfer, in order; consecutive progress reports count as one entry.
struct TTransferLog {
    QStringList Events;
    bool OnUiThread = true;
    bool Completed = false;
    int HeaderStatus = 0;
    QString RawHeaders, ContentType, ContentLanguage, Location, ETag;
    int HeaderLength = 0;
    TDateTime Date, LastModified, Expires;
    int Blocks = 0;
    int LastBytesRead = 0;
    quint8 LastPercent = 0;
    std::optional<quint32> AttributesWhileWriting;
    bool DataGiven = false;
    QByteArray Data;
    qint64 DataPosition = -1;
    int Status = 0, Length = 0, Received = 0;
    QString Message;

    void Note(const QString& event) {
        OnUiThread = OnUiThread && QThread::currentThread() == qApp->thread();
        if (Events.isEmpty() || Events.constLast() != event || event != QLatin1String("progress"))
            Events.append(event);
    }
    void Keep(QIODevice* data) {
        DataGiven = data != nullptr;
        if (data == nullptr)
            return;
        DataPosition = data->pos();
        Data = data->readAll();
    }
};

void Bind(TauCustomHTTP& http, TTransferLog& log) {
    http.OnHeaderInfo = [&log](TauCustomHTTP*, int status, const QString& raw, const QString& type,
                               const QString& language, const QString&, int length,
                               const QString& location, TDateTime date, TDateTime lastModified,
                               TDateTime expires, const QString& eTag, bool&) {
        log.Note(QStringLiteral("header %1").arg(status));
        log.HeaderStatus = status;
        log.RawHeaders = raw;
        log.ContentType = type;
        log.ContentLanguage = language;
        log.HeaderLength = length;
        log.Location = location;
        log.Date = date;
        log.LastModified = lastModified;
        log.Expires = expires;
        log.ETag = eTag;
    };
    http.OnTransferProgress = [&log, &http](TauCustomHTTP*, const QString&, int, int bytesRead, int,
                                            int, quint8 percent, float, QIODevice*) {
        log.Note(QStringLiteral("progress"));
        ++log.Blocks;
        log.LastBytesRead = bytesRead;
        log.LastPercent = percent;
        if (!log.AttributesWhileWriting && !http.OutputFileName.isEmpty())
            log.AttributesWhileWriting = ReadFileAttributes(http.OutputFileName);
    };
    http.OnDone = [&log](TauCustomHTTP*, const QString& type, int bytesRead, QIODevice* data) {
        log.Note(QStringLiteral("done"));
        log.ContentType = type;
        log.Received = bytesRead;
        log.Keep(data);
        log.Completed = true;
    };
    http.OnConnectionLost = [&log](TauCustomHTTP*, const QString&, int length, int bytesRead,
                                   QIODevice* data) {
        log.Note(QStringLiteral("lost"));
        log.Length = length;
        log.Received = bytesRead;
        log.Keep(data);
        log.Completed = true;
    };
    http.OnHTTPError = [&log](TauCustomHTTP*, int status, QIODevice* data) {
        log.Note(QStringLiteral("error %1").arg(status));
        log.Status = status;
        log.Keep(data);
        log.Completed = true;
    };
    http.OnNoResponse = [&log](TauCustomHTTP*) {
        log.Note(QStringLiteral("no response"));
        log.Completed = true;
    };
    http.OnSkipped = [&log](TauCustomHTTP*) {
        log.Note(QStringLiteral("skipped"));
        log.Completed = true;
    };
}

class Transfers : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Server = std::make_unique<CatalogueServer>();
        Port = Server->bind(0);
        Server->start();
    }
    static void TearDownTestSuite() { Server.reset(); }

    void SetUp() override {
        FHttp = std::make_unique<TauCustomHTTP>();
        Bind(*FHttp, FLog);
    }
    void TearDown() override {
        FHttp.reset();
        EXPECT_TRUE(TauEventThread::WaitForAbandoned(std::chrono::seconds(10)));
    }

    static QString Url(const QString& path) {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(Port).arg(path);
    }
    QString File(const char* name) const { return FFolder.filePath(QLatin1String(name)); }

    // Runs a transfer to its end: a completion notification, or a silent end.
    bool Transfer(const QString& url, const QString& outputFile = {}) {
        FHttp->URL = url;
        FHttp->OutputFileName = outputFile;
        return FHttp->Read() && RunEventsUntil([&] { return !FHttp->Busy(); });
    }

    static inline std::unique_ptr<CatalogueServer> Server;
    static inline int Port = 0;
    TUiDispatcher FDispatcher;
    QTemporaryDir FFolder;
    TTransferLog FLog;
    std::unique_ptr<TauCustomHTTP> FHttp;
};

TEST_F(Transfers, IntoMemoryWithEveryNotificationInTheUiThreadInOrder) {
    FHttp->URL = Url(QStringLiteral("/bench/blob?mb=1"));
    ASSERT_TRUE(FHttp->Read());
    EXPECT_TRUE(FHttp->Busy());
    EXPECT_FALSE(FHttp->Read());
    ASSERT_TRUE(RunEventsUntil([&] { return !FHttp->Busy(); }));
    EXPECT_EQ(FLog.Events, (QStringList{"header 200", "progress", "done"}));
    EXPECT_TRUE(FLog.OnUiThread);
    EXPECT_EQ(FLog.HeaderLength, 1048576);
    EXPECT_EQ(FLog.ContentType, QStringLiteral("application/octet-stream"));
    EXPECT_TRUE(FLog.RawHeaders.startsWith(QLatin1String("HTTP/1.1 200")));
    EXPECT_TRUE(FLog.RawHeaders.endsWith(QLatin1String("\r\n\r\n")));
    // Blocks of the default 4096 bytes; the last report is the whole body.
    EXPECT_GE(FLog.Blocks, 256);
    EXPECT_EQ(FLog.LastBytesRead, 1048576);
    EXPECT_EQ(FLog.LastPercent, 100);
    EXPECT_TRUE(FLog.DataGiven);
    EXPECT_EQ(FLog.DataPosition, 0);
    EXPECT_EQ(FLog.Data, Blob(1048576));
    EXPECT_EQ(FHttp->StatusCode(), 200);
    EXPECT_EQ(FHttp->BytesRead(), 1048576u);
}

TEST_F(Transfers, TheEventLoopKeepsRunningDuringAStreamOfReports) {
    // A local file never makes the worker wait: its reports come back to back.
    QFile local(File("large.bin"));
    ASSERT_TRUE(local.open(QIODevice::WriteOnly));
    ASSERT_TRUE(local.resize(64 * 1024 * 1024));
    local.close();
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longestGap = 0;
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, clock.elapsed() - last);
        last = clock.elapsed();
    });
    ticks.start(2);
    clock.start();
    ASSERT_TRUE(Transfer(QStringLiteral("file://") + File("large.bin"), File("copy.bin")));
    EXPECT_EQ(FLog.Events, (QStringList{"progress", "done"}));
    EXPECT_EQ(FLog.Blocks, 16384);
    // Held for the whole transfer, the gap would be as long as the transfer.
    EXPECT_LT(longestGap, clock.elapsed() / 2)
        << "the UI thread was held for " << longestGap << " ms of " << clock.elapsed();
}

TEST_F(Transfers, IntoAFileThatEndsWithTheCompleteAttributes) {
    FHttp->OutputFileAttributes.Incomplete = {atrArchive, atrHidden, atrTemporary};
    FHttp->SetTransferBufferSize(65536);
    ASSERT_TRUE(Transfer(Url(QStringLiteral("/bench/blob?mb=2")), File("app.exe.uTMP")));
    EXPECT_EQ(FLog.Events, (QStringList{"header 200", "progress", "done"}));
    EXPECT_FALSE(FLog.DataGiven);
    EXPECT_EQ(FLog.AttributesWhileWriting,
              WindowsAttribute::Archive | WindowsAttribute::Hidden | WindowsAttribute::Temporary);
    EXPECT_EQ(ReadFileAttributes(File("app.exe.uTMP")), WindowsAttribute::Archive);
    QFile file(File("app.exe.uTMP"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), Blob(2097152));
}

TEST_F(Transfers, ASlowTransferReportsWholeSecondsTheTimeLeftAndKilobytesPerSecond) {
    struct TReport {
        int BytesRead, Elapsed, Left;
        float Rate;
    };
    std::vector<TReport> reports;
    FHttp->OnTransferProgress = [&reports](TauCustomHTTP*, const QString&, int, int bytesRead,
                                           int elapsed, int left, quint8, float rate, QIODevice*) {
        reports.push_back({bytesRead, elapsed, left, rate});
    };
    QElapsedTimer clock;
    clock.start();
    // 1 MiB at 400,000 bytes a second: some 2.6 s.
    ASSERT_TRUE(Transfer(Url(QStringLiteral("/bench/blob?mb=1&fault=slow:400000"))));
    const qint64 seconds = clock.elapsed() / 1000;
    ASSERT_FALSE(reports.empty());
    for (std::size_t i = 1; i < reports.size(); ++i)
        EXPECT_GE(reports[i].Elapsed, reports[i - 1].Elapsed);
    for (const TReport& report : reports)
        EXPECT_GE(report.Left, 0) << "at " << report.BytesRead << " bytes";
    const TReport& last = reports.back();
    EXPECT_EQ(last.BytesRead, 1048576);
    EXPECT_EQ(last.Left, 0);
    EXPECT_GE(last.Elapsed, 2);
    EXPECT_LE(last.Elapsed, seconds);
    EXPECT_FLOAT_EQ(last.Rate, 1024.0f / static_cast<float>(last.Elapsed));
}

TEST_F(Transfers, AReadOnlyHiddenOutputFileIsReplaced) {
    QFile old(File("old.bin"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(5000000, 'o'));
    old.close();
    ASSERT_TRUE(WriteFileAttributes(File("old.bin"), WindowsAttribute::ReadOnly |
                                                         WindowsAttribute::Hidden |
                                                         WindowsAttribute::Archive));
    ASSERT_TRUE(Transfer(Url(QStringLiteral("/bench/blob?mb=1")), File("old.bin")));
    EXPECT_EQ(FLog.Events.constLast(), QStringLiteral("done"));
    // Its old attributes came back, then the Incomplete ones were applied.
    EXPECT_EQ(FLog.AttributesWhileWriting, WindowsAttribute::Archive | WindowsAttribute::Temporary);
    EXPECT_EQ(ReadFileAttributes(File("old.bin")), WindowsAttribute::Archive);
    EXPECT_EQ(QFileInfo(File("old.bin")).size(), 1048576);
}

TEST_F(Transfers, ErrorStatusesBringTheErrorPageAndNoFile) {
    for (const int status : {404, 500}) {
        FLog = {};
        ASSERT_TRUE(Transfer(Url(QStringLiteral("/bench/blob?mb=1&fault=%1").arg(status)),
                             File("none.bin")));
        EXPECT_EQ(FLog.Events,
                  (QStringList{QStringLiteral("header %1").arg(status), QStringLiteral("progress"),
                               QStringLiteral("error %1").arg(status)}));
        EXPECT_EQ(FLog.Data, QByteArray("Error ") + QByteArray::number(status) + '\n');
        EXPECT_FALSE(QFile::exists(File("none.bin")));
    }
}

TEST_F(Transfers, ATruncatedBodyIsAConnectionLostAndItsFileStaysIncomplete) {
    ASSERT_TRUE(
        Transfer(Url(QStringLiteral("/bench/blob?mb=1&fault=truncate:300000")), File("part.bin")));
    EXPECT_EQ(FLog.Events.constLast(), QStringLiteral("lost"));
    EXPECT_EQ(FLog.Length, 1048576);
    EXPECT_EQ(FLog.Received, 300000);
    EXPECT_EQ(ReadFileAttributes(File("part.bin")),
              WindowsAttribute::Archive | WindowsAttribute::Temporary);
    EXPECT_EQ(QFileInfo(File("part.bin")).size(), 300000);
    // In memory the stream keeps the size the server announced.
    FLog = {};
    ASSERT_TRUE(Transfer(Url(QStringLiteral("/gamesoft/left.asp?fault=truncate:100"))));
    EXPECT_EQ(FLog.Events.constLast(), QStringLiteral("lost"));
    EXPECT_EQ(FLog.Received, 100);
    EXPECT_EQ(FLog.Data.size(), FLog.Length);
}

TEST_F(Transfers, WithoutALengthTheEndOfTheBodyIsSuccess) {
    for (const char* fault : {"nolength", "chunked"}) {
        FLog = {};
        ASSERT_TRUE(Transfer(Url(QStringLiteral("/bench/blob?mb=1&fault=") + fault)));
        EXPECT_EQ(FLog.HeaderLength, 0) << fault;
        EXPECT_EQ(FLog.Events.constLast(), QStringLiteral("done")) << fault;
        EXPECT_EQ(FLog.Data, Blob(1048576)) << fault;
    }
}

TEST_F(Transfers, RedirectsAreFollowedUnlessForbidden) {
    ASSERT_TRUE(Transfer(Url(QStringLiteral("/bench/blob?mb=1&fault=redirect"))));
    EXPECT_EQ(FLog.Events, (QStringList{"header 200", "progress", "done"}));
    FLog = {};
    FHttp->InternetOptions = {ioKeepConnection, ioNoAutoRedirect};
    ASSERT_TRUE(Transfer(Url(QStringLiteral("/bench/blob?mb=1&fault=redirect"))));
    EXPECT_EQ(FLog.Events, (QStringList{"header 302", "progress", "error 302"}));
    EXPECT_EQ(FLog.Location, QStringLiteral("/bench/blob?mb=1"));
}

TEST_F(Transfers, ALoginIsAskedForWithTheRealmAndTheRetrySucceeds) {
    QStringList realms;
    FHttp->OnPasswordRequired = [&](TauCustomHTTP* sender, const QString& realm, bool& tryAgain) {
        realms.append(realm);
        sender->HTTPUsername = QStringLiteral("pebblo");
        sender->HTTPPassword =
            realms.size() == 1 ? QStringLiteral("wrong") : QStringLiteral("demo");
        tryAgain = true;
    };
    ASSERT_TRUE(Transfer(Url(QStringLiteral("/gamesoft/left.asp?fault=auth"))));
    EXPECT_EQ(realms, (QStringList{"Pebblo Demo", "Pebblo Demo"}));
    EXPECT_EQ(FLog.Events, (QStringList{"header 200", "progress", "done"}));
    // Declined, the challenge ends as an HTTP error.
    FLog = {};
    FHttp->HTTPUsername.clear();
    FHttp->OnPasswordRequired = [](TauCustomHTTP*, const QString&, bool&) {
    };
    ASSERT_TRUE(Transfer(Url(QStringLiteral("/gamesoft/left.asp?fault=auth"))));
    EXPECT_EQ(FLog.Events, (QStringList{"header 401", "progress", "error 401"}));
    EXPECT_EQ(FLog.ContentType, QStringLiteral("text/plain"));
    // A login in the address is offered without asking.
    FLog = {};
    ASSERT_TRUE(Transfer(
        QStringLiteral("http://pebblo:demo@127.0.0.1:%1/gamesoft/left.asp?fault=auth").arg(Port)));
    EXPECT_EQ(FLog.Events.constLast(), QStringLiteral("done"));
}

TEST_F(Transfers, AProxyLoginIsAskedForAndSent) {
    FHttp->Proxy.AccessType = atUseProxy;
    FHttp->Proxy.ProxyServer = QStringLiteral("127.0.0.1");
    FHttp->Proxy.ProxyPort = Port;
    FHttp->Proxy.ProxyBypass.clear();
    int asked = 0;
    FHttp->OnProxyAuthenticationRequest = [&](TauCustomHTTP*, QString& user, QString& password,
                                              bool& tryAgain) {
        ++asked;
        user = QStringLiteral("pebblo");
        password = QStringLiteral("demo");
        tryAgain = true;
    };
    ASSERT_TRUE(
        Transfer(QStringLiteral("http://catalogue.example/gamesoft/left.asp?fault=proxyauth")));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(FLog.Events.constLast(), QStringLiteral("done"));
    EXPECT_EQ(FHttp->Proxy.ProxyUsername, QStringLiteral("pebblo"));
}

TEST_F(Transfers, ARefusedConnectionIsNoResponse) {
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    close(probe);
    ASSERT_TRUE(Transfer(QStringLiteral("http://127.0.0.1:%1/").arg(ntohs(address.sin_port))));
    EXPECT_EQ(FLog.Events, (QStringList{"no response"}));
    EXPECT_EQ(FHttp->StatusCode(), -1);
}

TEST_F(Transfers, AWorkerThatCannotBeMadeIsNoResponseAfterReadReturns) {
    // The system refuses a thread when it has run out of them.
    struct TRefusedThreads {
        TauThreadMaker System = SetThreadMakerForTesting([](std::function<void()>) -> std::thread {
            throw std::system_error(
                std::make_error_code(std::errc::resource_unavailable_try_again));
        });
        ~TRefusedThreads() { SetThreadMakerForTesting(System); }
    };
    auto refused = std::make_unique<TRefusedThreads>();
    FHttp->URL = Url(QStringLiteral("/gamesoft/left.asp"));
    EXPECT_TRUE(FHttp->Read());
    refused.reset();
    EXPECT_EQ(FLog.Events, QStringList());
    EXPECT_TRUE(FHttp->Busy());
    ASSERT_TRUE(RunEventsUntil([&] { return !FHttp->Busy(); }));
    EXPECT_EQ(FLog.Events, QStringList{"no response"});
    EXPECT_TRUE(FLog.OnUiThread);
    // With threads again, the next transfer runs.
    FLog = {};
    ASSERT_TRUE(Transfer(Url(QStringLiteral("/gamesoft/left.asp"))));
    EXPECT_EQ(FLog.Events.constLast(), QStringLiteral("done"));
}

TEST_F(Transfers, AnAbortInTheBodyEndsSilentlyAndKeepsThePartialFile) {
    FHttp->OnTransferProgress = [this](TauCustomHTTP* sender, const QString&, int, int, int, int,
                                       quint8, float, QIODevice*) {
        FLog.Note(QStringLiteral("progress"));
        sender->Abort();
    };
    ASSERT_TRUE(
        Transfer(Url(QStringLiteral("/bench/blob?mb=1&fault=slow:40960")), File("cut.bin")));
    // The stopped run has ended: whatever it handed over has been posted and is delivered now.
    ASSERT_TRUE(TauEventThread::WaitForAbandoned(std::chrono::seconds(10)));
    QCoreApplication::processEvents();
    EXPECT_EQ(FLog.Events, (QStringList{"header 200", "progress"}));
    EXPECT_FALSE(FHttp->Busy());
    EXPECT_EQ(ReadFileAttributes(File("cut.bin")),
              WindowsAttribute::Archive | WindowsAttribute::Temporary);
    EXPECT_GT(QFileInfo(File("cut.bin")).size(), 0);
    // The component is ready for the next transfer.
    FLog = {};
    Bind(*FHttp, FLog);
    ASSERT_TRUE(Transfer(Url(QStringLiteral("/gamesoft/left.asp"))));
    EXPECT_EQ(FLog.Events.constLast(), QStringLiteral("done"));
}

TEST_F(Transfers, AnAbortOrReleaseWhileTheOutcomeIsOnItsWayEndsSilently) {
    // Unbound, nothing but the outcome is handed to the UI thread.
    FHttp->OnHeaderInfo = nullptr;
    FHttp->OnTransferProgress = nullptr;
    FHttp->OnOutputFailed = [this](TauCustomHTTP*, const QString& message) {
        FLog.Note(QStringLiteral("output failed ") + message);
    };
    const std::function<void()> stops[] = {
        [this] { FHttp->Abort(); },
        [this] {
            FHttp->Abort();
            FHttp->Release();
        },
        [this] { FHttp->Release(); },
    };
    for (const auto& stop : stops) {
        FHttp->URL = Url(QStringLiteral("/gamesoft/left.asp"));
        ASSERT_TRUE(FHttp->Read());
        // The body has ended and its outcome waits for the UI thread, which stops it first.
        ASSERT_TRUE(WaitForQueuedCall());
        stop();
        ASSERT_TRUE(RunEventsUntil([&] { return !FHttp->Busy(); }));
        EXPECT_EQ(FLog.Events, QStringList());
    }
    // The component is ready for the next transfer.
    ASSERT_TRUE(Transfer(Url(QStringLiteral("/gamesoft/left.asp"))));
    EXPECT_EQ(FLog.Events, QStringList{"done"});
}

TEST_F(Transfers, AnOutputFileThatCannotBeCreated) {
    QStringList failures;
    FHttp->OnOutputFailed = [&](TauCustomHTTP*, const QString& message) {
        failures.append(message);
    };
    const QString unwritable = File("missing-folder/app.exe.uTMP");
    ASSERT_TRUE(Transfer(Url(QStringLiteral("/bench/blob?mb=1")), unwritable));
    EXPECT_EQ(FLog.Events, (QStringList{"header 200"}));
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures[0].startsWith(QStringLiteral("Cannot create file \"") + unwritable))
        << failures[0].toStdString();
    // Without a length the body goes to memory instead.
    FLog = {};
    ASSERT_TRUE(Transfer(Url(QStringLiteral("/bench/blob?mb=1&fault=nolength")), unwritable));
    EXPECT_EQ(FLog.Events.constLast(), QStringLiteral("done"));
    EXPECT_EQ(FLog.Data, Blob(1048576));
    EXPECT_FALSE(QFile::exists(unwritable));
}

TEST_F(Transfers, HeaderValuesOverTheBufferCountAsAbsent) {
    ASSERT_TRUE(Transfer(Url(QStringLiteral("/gamesoft/left.asp?fault=longheader:4095"))));
    EXPECT_EQ(FLog.ETag.size(), 4095);
    FLog = {};
    ASSERT_TRUE(Transfer(Url(QStringLiteral("/gamesoft/left.asp?fault=longheader:4096"))));
    EXPECT_EQ(FLog.ETag, QString());
    EXPECT_EQ(FLog.RawHeaders, QString());
    EXPECT_EQ(FLog.Events.constLast(), QStringLiteral("done"));
}

TEST_F(Transfers, DatesAndTagsOfTheHeaders) {
    ASSERT_TRUE(Transfer(Url(QStringLiteral("/gamesoft/left.asp?fault=stamped"))));
    const auto local = [](int day, int hour, int minute, int second) {
        return TDateTime::FromLocal(QDateTime(QDate(2009, 1, day), QTime(hour, minute, second)))
            .Value;
    };
    EXPECT_NEAR(FLog.Date.Value, local(15, 18, 30, 17), 1e-6);
    EXPECT_NEAR(FLog.LastModified.Value, local(14, 16, 0, 0), 1e-6);
    EXPECT_NEAR(FLog.Expires.Value, local(16, 18, 30, 17), 1e-6);
    EXPECT_EQ(FLog.ETag, QStringLiteral("\"pebblo-3.8\""));
    EXPECT_EQ(FLog.ContentLanguage, QStringLiteral("zh-CN"));
}

TEST_F(Transfers, ClearingContinueSkipsTheBody) {
    FHttp->OnHeaderInfo = [this](TauCustomHTTP*, int, const QString&, const QString&,
                                 const QString&, const QString&, int, const QString&, TDateTime,
                                 TDateTime, TDateTime, const QString&, bool& continueTransfer) {
        FLog.Note(QStringLiteral("header"));
        continueTransfer = false;
    };
    ASSERT_TRUE(Transfer(Url(QStringLiteral("/bench/blob?mb=1")), File("skipped.bin")));
    EXPECT_EQ(FLog.Events, (QStringList{"header", "skipped"}));
    EXPECT_EQ(FHttp->BytesRead(), 0u);
    EXPECT_FALSE(QFile::exists(File("skipped.bin")));
}

TEST_F(Transfers, ReleaseAndReadInsideACompletionChainTransfers) {
    QStringList files{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    QStringList done;
    FHttp->OnDone = [&](TauCustomHTTP* sender, const QString&, int bytesRead, QIODevice*) {
        done.append(QStringLiteral("%1:%2")
                        .arg(QFileInfo(sender->OutputFileName).fileName())
                        .arg(bytesRead));
        // Still busy: the finished transfer's worker waits for this notification to end.
        EXPECT_TRUE(sender->Busy());
        if (done.size() == files.size())
            return;
        sender->Release();
        sender->OutputFileName = File(files[done.size()].toLatin1().constData());
        EXPECT_TRUE(sender->Read());
    };
    ASSERT_TRUE(Transfer(Url(QStringLiteral("/bench/blob?mb=1")), File("a")));
    ASSERT_TRUE(RunEventsUntil([&] { return done.size() == 3 && !FHttp->Busy(); }));
    EXPECT_EQ(done, (QStringList{"a:1048576", "b:1048576", "c:1048576"}));
    for (const QString& name : files)
        EXPECT_EQ(ReadFileAttributes(FFolder.filePath(name)), WindowsAttribute::Archive);
}

TEST_F(Transfers, LocalFilesAndAddressesWithoutAScheme) {
    QFile local(File("local.txt"));
    ASSERT_TRUE(local.open(QIODevice::WriteOnly));
    local.write("local content");
    local.close();
    ASSERT_TRUE(Transfer(QStringLiteral("file://") + File("local.txt")));
    EXPECT_EQ(FLog.Events, (QStringList{"progress", "done"}));
    EXPECT_EQ(FLog.Data, QByteArray("local content"));
    FLog = {};
    ASSERT_TRUE(Transfer(QStringLiteral("file://") + File("absent.txt")));
    EXPECT_EQ(FLog.Events, (QStringList{"error 404"}));
    FLog = {};
    ASSERT_TRUE(Transfer(QStringLiteral("127.0.0.1:%1/gamesoft/left.asp").arg(Port)));
    EXPECT_EQ(FLog.Events.constLast(), QStringLiteral("done"));
}

TEST_F(Transfers, ThePathGoesOutAsTheAddressWritesIt) {
    TLoopbackServer server;
    const std::pair<QString, std::string> paths[] = {
        // Escapes stay as written: UTF-8 ones, which are no GBK text, and small letters.
        {QStringLiteral("/names/%E4%B8%AD.exe"), "/names/%E4%B8%AD.exe"},
        {QStringLiteral("/names/%d6%d0.exe?v=3"), "/names/%d6%d0.exe?v=3"},
        // What cannot stand in a request line is escaped: a blank, a percent sign that starts no
        // escape, a character written as such (in GBK, the code page of the addresses).
        {QStringLiteral("/names/a b%zz.exe"), "/names/a%20b%25zz.exe"},
        {QStringLiteral("/names/中.exe"), "/names/%D6%D0.exe"},
    };
    for (const auto& [path, sent] : paths) {
        FLog = {};
        ASSERT_TRUE(Transfer(server.Url("") + path));
        EXPECT_EQ(server.LastTarget, sent);
        EXPECT_EQ(FLog.Events.constLast(), QStringLiteral("done"));
    }
}

TEST_F(Transfers, NothingIsNotifiedAfterTheComponentIsDestroyed) {
    FHttp->URL = Url(QStringLiteral("/bench/blob?mb=8&fault=slow:409600"));
    FHttp->OutputFileName = File("gone.bin");
    ASSERT_TRUE(FHttp->Read());
    ASSERT_TRUE(RunEventsUntil([&] { return FLog.Blocks > 0; }));
    FHttp.reset();
    const QStringList before = FLog.Events;
    ASSERT_TRUE(TauEventThread::WaitForAbandoned(std::chrono::seconds(10)));
    QCoreApplication::processEvents();
    EXPECT_EQ(FLog.Events, before);
    EXPECT_EQ(ReadFileAttributes(File("gone.bin")),
              WindowsAttribute::Archive | WindowsAttribute::Temporary);
}

TEST(RequestFlags, TheUpgradersSettingsOverHttp) {
    TauCustomHTTP http;
    http.URL = QStringLiteral("http://www.example.com/down/update.xml");
    EXPECT_EQ(http.RequestFlags(), 0x00400C10u);
    http.RequestCacheOptions = http.RequestCacheOptions + TauCacheOptions{coPragmaNoCache};
    EXPECT_EQ(http.RequestFlags(), 0x00400D10u);
    http.URL = QStringLiteral("https://www.example.com/down/app.exe");
    EXPECT_EQ(http.RequestFlags(), 0x00C00D00u);
    EXPECT_EQ(http.UserAgent, QStringLiteral("auHTTP component (www.pebblo.example)"));
}

} // namespace
