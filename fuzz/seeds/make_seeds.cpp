// fuzz_make_seeds FOLDER: writes each harness's first corpus into FOLDER/<target>/, made by the
// demo catalogue itself (its game records, its thumbnails in every kind it serves) and by the
// configuration store (the file a first start writes), so that fuzzing starts from what the
// program really meets.
#include "catalogue.h"
#include "config/config_manager.h"
#include "fault.h"
#include "game_record.h"
#include "gbk.h"
#include "image_encoders.h"
#include "swf_games.h"
#include "update_offer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

QString gFolder;

void WriteSeed(const QString& target, const QString& name, const QByteArray& bytes) {
    QDir().mkpath(gFolder + QLatin1Char('/') + target);
    QFile file(gFolder + QLatin1Char('/') + target + QLatin1Char('/') + name);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "fuzz_make_seeds: cannot write %s\n", qPrintable(file.fileName()));
        std::exit(1);
    }
}

QByteArray Bytes(const std::string& text) {
    return QByteArray::fromStdString(text);
}

void WriteRecords(const Catalogue& catalogue) {
    int index = 0;
    for (const Game& game : catalogue.games) {
        const QByteArray record = Bytes(gameRecord(game, "catalogue.example"));
        const QString name = QStringLiteral("record-%1").arg(index++, 2, 10, QLatin1Char('0'));
        WriteSeed(QStringLiteral("game_record"), name, record);
        WriteSeed(QStringLiteral("text"), name, record);
    }
}

// The top left corner of a thumbnail: a seed small enough to mutate quickly.
IndexedImage Corner(const IndexedImage& image, int width, int height) {
    IndexedImage corner{width, height, image.palette, {}};
    for (int y = 0; y < height; ++y) {
        const auto row = image.pixels.begin() + qsizetype(y) * image.width;
        corner.pixels.insert(corner.pixels.end(), row, row + width);
    }
    return corner;
}

void WritePictures(const Catalogue& catalogue) {
    const std::pair<PictureFormat, const char*> kinds[] = {{PictureFormat::Jpeg, "picture_jpeg"},
                                                           {PictureFormat::Gif, "picture_gif"},
                                                           {PictureFormat::Png, "picture_png"},
                                                           {PictureFormat::Bmp, "picture_bmp"}};
    int shown = 0;
    for (const Game& game : catalogue.games) {
        if (!game.kind)
            continue;
        if (shown++ == 2)
            break;
        const IndexedImage whole = drawThumbnail(swf::paletteOf(*game.kind), game.name);
        const IndexedImage corner = Corner(whole, 24, 12);
        for (const auto& [image, size] : {std::pair(whole, "whole"), std::pair(corner, "corner")}) {
            const QString name =
                QString::fromStdString(game.id) + QLatin1Char('-') + QLatin1String(size);
            for (const auto& [format, target] : kinds)
                WriteSeed(QLatin1String(target), name, Bytes(encodePicture(image, format)));
            WriteSeed(QStringLiteral("picture_jpeg"), name + QStringLiteral("-progressive"),
                      Bytes(encodeProgressiveJpeg(image)));
            for (const auto& [format, kind] :
                 {std::pair(PictureFormat::Png, "-png"), std::pair(PictureFormat::Bmp, "-bmp")})
                WriteSeed(QStringLiteral("picture_ico"), name + QLatin1String(kind),
                          Bytes(iconOf(encodePicture(image, format), image.width, image.height)));
        }
    }
}

// Input of the configuration harness: key, NUL, value, NUL, the file.
QByteArray ConfigInput(const char* key, const QString& value, const QByteArray& file) {
    return QByteArray(key) + '\0' + value.toUtf8() + '\0' + file;
}

// Every movie of the demo, plain and packed, and one cut short.
void WriteMovies() {
    for (swf::GameKind kind : swf::kAllGameKinds) {
        const swf::Bytes movie = swf::makeGame(kind);
        const QString name = QStringLiteral("movie-%1").arg(int(kind));
        WriteSeed(QStringLiteral("swf_movie"), name,
                  QByteArray(reinterpret_cast<const char*>(movie.data()), qsizetype(movie.size())));
    }
    const swf::Bytes cut = swf::makeGame(swf::GameKind::Windmill);
    WriteSeed(QStringLiteral("swf_movie"), QStringLiteral("cut-short"),
              QByteArray(reinterpret_cast<const char*>(cut.data()), qsizetype(cut.size() / 2)));
}

void WriteConfigurations() {
    QTemporaryDir folder;
    TConfigManager::SetConfigFilePath(folder.filePath(QStringLiteral("config.xml")));
    TConfigManager::WriteValue(QStringLiteral("Skin"), QStringLiteral("默认主题.skn"));
    TConfigManager::WriteValue(QStringLiteral("HideHotKey"), QStringLiteral("16449"));
    TConfigManager::WriteValue(QStringLiteral("CloseHotKey"), QStringLiteral("-1"));
    QFile written(TConfigManager::ConfigFilePath());
    written.open(QIODevice::ReadOnly);
    const QByteArray firstStart = written.readAll();

    const QString config = QStringLiteral("config");
    WriteSeed(config, QStringLiteral("missing"), QByteArray("skin\0", 5));
    WriteSeed(config, QStringLiteral("skin"),
              ConfigInput("skin", QStringLiteral("蓝天.skn"), firstStart));
    WriteSeed(config, QStringLiteral("hot-key"),
              ConfigInput(" HideHotKey ", QStringLiteral("32833"), firstStart));
    WriteSeed(config, QStringLiteral("new-key"),
              ConfigInput("Volume", QStringLiteral("a<b>&\"c\""), firstStart));
    const QByteArray shapes[] = {
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings>\n  <SKIN>a.skn</SKIN>\n"
        "  <Empty/>\n  <!-- note -->\n  <Data><![CDATA[c&d]]></Data>\n</settings>\n",
        "<configuration xmlns:a=\"urn:a\"><a:Skin>x</a:Skin><Skin>a<b/>c</Skin></configuration>",
        "<!DOCTYPE configuration [<!ENTITY name \"value\">]>\n"
        "<configuration><Skin>&name;</Skin><Key>&#20013;&lt;</Key></configuration>",
    };
    int index = 0;
    for (const QByteArray& shape : shapes)
        WriteSeed(config, QStringLiteral("shape-%1").arg(index++),
                  ConfigInput("Skin", QStringLiteral("b.skn"), shape));
}

// A literal whose NUL bytes separate arguments.
template <size_t N> QByteArray WithNuls(const char (&text)[N]) {
    return QByteArray(text, N - 1);
}

// The upgrade check's inputs as the demo catalogue serves them: its information file, its date
// headers (and the other shapes of dates a server may send), the addresses involved, and the
// command line the client starts the upgrader with.
void WriteUpgradeInputs() {
    const std::string origin = "http://catalogue.example";
    // Every listed file with its size and digest, as the demo catalogue vouches for them.
    const UpgradeFileContent contentOf = [](const std::string& name) {
        return std::optional<std::string>("content of " + name);
    };
    UpdateOffer offer;
    WriteSeed(QStringLiteral("info_file"), QStringLiteral("current"),
              Bytes(utf8ToGbk(updateInformation(offer, origin, contentOf))));
    offer.version = "3.8 beta";
    offer.files = {"pebblo", "skin.dat", "readme.txt"};
    const QByteArray offered = Bytes(utf8ToGbk(updateInformation(offer, origin, contentOf)));
    WriteSeed(QStringLiteral("info_file"), QStringLiteral("three-files"), offered);
    QByteArray crlf = offered;
    WriteSeed(QStringLiteral("info_file"), QStringLiteral("crlf"), crlf.replace("\n", "\r\n"));

    const char* dates[] = {kStampedDate,
                           kStampedLastModified,
                           kStampedExpires,
                           "Sunday, 06-Nov-94 08:49:37 GMT",
                           "Sun Nov  6 08:49:37 1994",
                           "Thu, 15 Jan 2009 18:30:17 +0800"};
    int index = 0;
    for (const char* date : dates)
        WriteSeed(QStringLiteral("http_date"), QStringLiteral("date-%1").arg(index++), date);

    const char* urls[] = {"http://catalogue.example/down/update.xml",
                          "http://user:secret@catalogue.example:8080/down/files/skin.dat?v=3.8#top",
                          "catalogue.example/down/pebblo", "ftp://[::1]/a%20b/c.txt"};
    index = 0;
    for (const char* url : urls)
        WriteSeed(QStringLiteral("url"), QStringLiteral("url-%1").arg(index++), url);

    WriteSeed(QStringLiteral("upgrader_arguments"), QStringLiteral("client"),
              WithNuls("/opt/pebblo/pebblo\0+/afterupgrade0"));
    WriteSeed(QStringLiteral("upgrader_arguments"), QStringLiteral("blanks-setup"),
              WithNuls("/home/u/my games/pebblo\0+\0-x 11"));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_make_seeds FOLDER\n");
        return 2;
    }
    gFolder = QString::fromLocal8Bit(argv[1]);
    // The broken records are the most telling seeds.
    const Catalogue catalogue = builtInCatalogue(FaultGames::Included);
    WriteRecords(catalogue);
    WritePictures(catalogue);
    WriteConfigurations();
    WriteMovies();
    WriteUpgradeInputs();
    return 0;
}
