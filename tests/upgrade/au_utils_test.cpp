// Runs with TZ=Asia/Shanghai (UTC+8, no daylight saving), set by the test's environment.
#include "upgrade/au_utils.h"

#include <QDateTime>
#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

TDateTime Local(int year, int month, int day, int hour, int minute, int second) {
    return TDateTime::FromLocal(QDateTime(QDate(year, month, day), QTime(hour, minute, second)));
}

constexpr double kOneSecond = 1.0 / 86400;

TEST(CompareVersions, NumbersPartByPartAndTextWhenAPartIsNoNumber) {
    EXPECT_EQ(CompareVersions(QStringLiteral("3.8"), QStringLiteral("3.7")), 1);
    EXPECT_EQ(CompareVersions(QStringLiteral("3.7"), QStringLiteral("3.7.0.0")), 0);
    EXPECT_EQ(CompareVersions(QStringLiteral("3.10"), QStringLiteral("3.9")), 1);
    EXPECT_EQ(CompareVersions(QStringLiteral("3.7.1"), QStringLiteral("3.7")), 1);
    // Parts beyond the fourth do not count.
    EXPECT_EQ(CompareVersions(QStringLiteral("1.2.3.4.9"), QStringLiteral("1.2.3.4.1")), 0);
    // "7a" is no number: the whole texts decide, and a beginning is the smaller.
    EXPECT_EQ(CompareVersions(QStringLiteral("3.7"), QStringLiteral("3.7a")), -1);
    EXPECT_EQ(CompareVersions(QStringLiteral("3.7 beta"), QStringLiteral("3.7")), 1);
    EXPECT_EQ(CompareVersions(QString(), QStringLiteral("3.7")), -1);
    EXPECT_EQ(CompareVersions(QString(), QString()), 0);
}

TEST(CalcPercent, RoundsHalvesToEvenAndKeepsTheLowEightBits) {
    EXPECT_EQ(CalcPercent(5, 0), 0);
    EXPECT_EQ(CalcPercent(1, 3), 33);
    EXPECT_EQ(CalcPercent(2, 1), 200);
    EXPECT_EQ(CalcPercent(3, 1), 44);
    EXPECT_EQ(CalcPercent(1, 8), 12);
    EXPECT_EQ(CalcPercent(3, 8), 38);
    EXPECT_EQ(CalcPercent(4294967295.0L, 4294967295.0L), 100);
}

TEST(ParseHTTPDate, TheThreeFormsGiveTheSameLocalTime) {
    const TDateTime expected = Local(1994, 11, 6, 16, 49, 37);
    for (const char* text : {"Sun, 06 Nov 1994 08:49:37 GMT", "Sunday, 06-Nov-94 08:49:37 GMT",
                             "Sun Nov  6 08:49:37 1994", "  sun, 06 nov 1994 08:49:37 gmt  "})
        EXPECT_NEAR(ParseHTTPDate(QLatin1String(text)).Value, expected.Value, kOneSecond / 10)
            << text;
}

TEST(ParseHTTPDate, NumericZonesShiftTheInstant) {
    EXPECT_NEAR(ParseHTTPDate(QStringLiteral("Sun, 06 Nov 1994 08:49:37 +0100")).Value,
                Local(1994, 11, 6, 15, 49, 37).Value, kOneSecond / 10);
    EXPECT_NEAR(ParseHTTPDate(QStringLiteral("Sun, 06 Nov 1994 08:49:37 -0130")).Value,
                Local(1994, 11, 6, 18, 19, 37).Value, kOneSecond / 10);
    EXPECT_DOUBLE_EQ(ParseZoneOffset(QStringLiteral("+0100")), 1.0 / 24);
    EXPECT_DOUBLE_EQ(ParseZoneOffset(QStringLiteral("GMT")), 0);
    EXPECT_DOUBLE_EQ(ParseZoneOffset(QStringLiteral("+01")), 0);
}

TEST(ParseHTTPDate, OnlyAnEmptyTextIsExactlyZero) {
    EXPECT_EQ(ParseHTTPDate(QString()).Value, 0);
    EXPECT_EQ(ParseHTTPDate(QStringLiteral("   ")).Value, 0);
    // An impossible date still gets the local bias: eight hours after the base date here.
    EXPECT_NEAR(ParseHTTPDate(QStringLiteral("Sun, 31 Feb 1994 08:49:37 GMT")).Value, 8.0 / 24,
                kOneSecond / 10);
    EXPECT_NEAR(ParseHTTPDate(QStringLiteral("yesterday")).Value, 8.0 / 24, kOneSecond / 10);
    EXPECT_DOUBLE_EQ(LocalTimeBias(), -8.0 / 24);
}

TEST(DateTimeToFileTime, TakesTwoSecondStepsAndWritesLocalFieldsAsUtc) {
    const std::optional<qint64> time = DateTimeToFileTime(Local(2009, 1, 15, 10, 30, 17));
    ASSERT_TRUE(time);
    EXPECT_EQ(QDateTime::fromSecsSinceEpoch(*time, Qt::UTC),
              QDateTime(QDate(2009, 1, 15), QTime(10, 30, 16), Qt::UTC));
    EXPECT_FALSE(DateTimeToFileTime(Local(1979, 12, 31, 23, 59, 59)));
    EXPECT_FALSE(DateTimeToFileTime(Local(2108, 1, 1, 0, 0, 0)));
}

TEST(EncodeURLExtra, EscapesBlanksAndMarksButNotTheQuerySyntax) {
    EXPECT_EQ(EncodeURLExtra(QStringLiteral("?name=a b&rate=5%")),
              QStringLiteral("?name=a%20b&rate=5%25"));
    EXPECT_EQ(EncodeURLExtra(QStringLiteral("?q=#*+<>\t")),
              QStringLiteral("?q=%23%2A%2B%3C%3E%09"));
    // Text beyond ASCII goes out in the system code page.
    EXPECT_EQ(EncodeURLExtra(QStringLiteral("?k=游戏")), QStringLiteral("?k=%D3%CE%CF%B7"));
}

TEST(CrackURL, SplitsDecodesAndAssumesHttp) {
    QString scheme, host, path, user, password, extra;
    quint16 port = 0;
    ASSERT_TRUE(CrackURL(QStringLiteral("www.example.com/down/my%20app.exe?v=3%2E8#top"), scheme,
                         host, path, user, password, extra, port));
    EXPECT_EQ(scheme, QStringLiteral("http"));
    EXPECT_EQ(host, QStringLiteral("www.example.com"));
    EXPECT_EQ(path, QStringLiteral("/down/my app.exe"));
    EXPECT_EQ(extra, QStringLiteral("?v=3.8#top"));
    EXPECT_EQ(port, 80);
    ASSERT_TRUE(CrackURL(QStringLiteral("https://me:s%40cret@host:8443/"), scheme, host, path, user,
                         password, extra, port));
    EXPECT_EQ(user, QStringLiteral("me"));
    EXPECT_EQ(password, QStringLiteral("s@cret"));
    EXPECT_EQ(port, 8443);
    EXPECT_EQ(extra, QString());
}

TEST(CrackURL, PartsLongerThanTheCrackersBuffersAreRefused) {
    QString scheme, host, path, user, password, extra;
    quint16 port = 0;
    const QString label = QString(63, QLatin1Char('a'));
    const QString longestHost = QStringList{label, label, label, label}.join(QLatin1Char('.'));
    EXPECT_TRUE(CrackURL(QStringLiteral("http://") + longestHost + QStringLiteral("/"), scheme,
                         host, path, user, password, extra, port));
    EXPECT_EQ(host.size(), 255);
    host = QStringLiteral("unchanged");
    EXPECT_FALSE(CrackURL(QStringLiteral("http://h/?") + QString(2048, QLatin1Char('q')), scheme,
                          host, path, user, password, extra, port));
    EXPECT_EQ(host, QStringLiteral("unchanged"));
    EXPECT_TRUE(CrackURL(QStringLiteral("http://h/?") + QString(2047, QLatin1Char('q')), scheme,
                         host, path, user, password, extra, port));
}

TEST(URLNames, FileAndHostComeFromThePath) {
    EXPECT_EQ(URLToFileName(QStringLiteral("http://www.example.com/down/app.exe")),
              QStringLiteral("app.exe"));
    EXPECT_EQ(URLToFileName(QStringLiteral("http://h/get.asp?file=a/b.exe")),
              QStringLiteral("b.exe"));
    EXPECT_EQ(URLToFileName(QStringLiteral("http://h/get.asp?id=7")),
              QStringLiteral("get.asp?id=7"));
    EXPECT_EQ(FileFromURL(QStringLiteral("http://h/down/app.exe?id=7")), QStringLiteral("app.exe"));
    EXPECT_EQ(FileFromURL(QStringLiteral("http://h/down/")), QString());
    EXPECT_EQ(FileFromURL(QStringLiteral("http://[bad")), QString());
    EXPECT_EQ(HostFromURL(QStringLiteral("www.example.com:8080/down/update.xml")),
              QStringLiteral("www.example.com"));
}

struct TCommandLine {
    const char* Line;
    const char* Program;
    const char* Params;
};

TEST(SplitCommandLine, SeparatesTheProgramFromItsArguments) {
    const TCommandLine cases[] = {
        {R"("C:\Program Files\Browser\browser.exe" -url "%1")",
         R"(C:\Program Files\Browser\browser.exe)", "-url %1"},
        {R"(C:\Browser\browser.exe -nohome)", R"(C:\Browser\browser.exe)", "-nohome"},
        {R"(C:\Browser\browser.exe /open %1)", R"(C:\Browser\browser.exe)", "/open %1"},
        {R"(C:\Browser\browser.exe %1)", R"(C:\Browser\browser.exe)", "%1"},
        {R"(C:\Browser\browser.exe "%1")", R"(C:\Browser\browser.exe)", "%1"},
        {"/usr/bin/chromium %U", "/usr/bin/chromium", "%U"},
        {"firefox-esr %u", "firefox-esr", "%u"},
        {"rundll32.exe url.dll,FileProtocolHandler %l", "rundll32.exe",
         "url.dll,FileProtocolHandler %l"},
        {"  plain  ", "plain", ""},
    };
    for (const TCommandLine& line : cases) {
        QString command = QString::fromUtf8(line.Line);
        QString params = QStringLiteral("old");
        SplitCommandLine(command, params);
        EXPECT_EQ(command, QString::fromUtf8(line.Program)) << line.Line;
        EXPECT_EQ(params, QString::fromUtf8(line.Params)) << line.Line;
    }
    QString empty = QStringLiteral("  ");
    QString untouched = QStringLiteral("kept");
    SplitCommandLine(empty, untouched);
    EXPECT_EQ(untouched, QStringLiteral("kept"));
}

TEST(SplitAtSeparator, FlagsKeepTheSeparatorOnEitherSide) {
    QString left, right;
    SplitAtSeparator(QStringLiteral("::"), QStringLiteral("a::b::c"), left, 0, false, right);
    EXPECT_EQ(left + QLatin1Char('|') + right, QStringLiteral("a|b::c"));
    SplitAtSeparator(QStringLiteral("::"), QStringLiteral("a::b"), left, 3, false, right);
    EXPECT_EQ(left + QLatin1Char('|') + right, QStringLiteral("a::|::b"));
    SplitAtSeparator(QStringLiteral("::"), QStringLiteral("ab"), left, 0, true, right);
    EXPECT_EQ(left + QLatin1Char('|') + right, QStringLiteral("|ab"));
    SplitAtSeparator(QStringLiteral("::"), QStringLiteral("ab"), left, 0, false, right);
    EXPECT_EQ(left + QLatin1Char('|') + right, QStringLiteral("ab|"));
}

} // namespace
