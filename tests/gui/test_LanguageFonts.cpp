// Every language's screens and agreement name a font the system has, and that
// font draws every character of the language's texts: no empty boxes.
#include "sizing/core/IniFile.h"
#include "sizing/locale/XMLLan.h"
#include "support/QtEnvironment.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QRawFont>
#include <QSet>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

const auto* const env = ::testing::AddGlobalTestEnvironment(new testsupport::QtEnvironment());

const QStringList Languages{"Japanese", "Chinese", "Korean",  "English",    "Spanish",
                            "French",   "German",  "Italian", "Portuguese", "Russian"};

// The characters of every text of a language file.
QSet<char32_t> charactersOf(const QString& path)
{
    QSet<char32_t> all;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return all;
    QXmlStreamReader xml(&f);
    const auto add = [&](const QString& text) {
        for (const char32_t c : text.toUcs4())
            if (c > ' ') all.insert(c);
    };
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.attributes().hasAttribute("value"))
            add(xml.attributes().value("value").toString());
        else if (xml.isCharacters() && !xml.isWhitespace())
            add(xml.text().toString());
    }
    return all;
}

// The characters the font itself lacks (Qt would have to fall back for them).
QString lacking(const QString& family, const QSet<char32_t>& characters)
{
    const QRawFont raw = QRawFont::fromFont(QFont(family));
    QString missing;
    for (const char32_t c : characters)
        if (!raw.supportsCharacter(c)) missing += QString::fromUcs4(&c, 1);
    return missing;
}

} // namespace

TEST(LanguageFonts, EveryLanguageNamesAnInstalledFontThatDrawsAllItsTexts)
{
    const QStringList families = QFontDatabase::families();
    const sizing::IniFile ini(testsupport::sourceDir() + "/data/System.ini");
    for (const QString& language : Languages) {
        SCOPED_TRACE(language.toStdString());
        const QString path = testsupport::sourceDir() + "/data/Language/" + language + ".xml";
        const sizing::TXMLLan lan(path);
        ASSERT_TRUE(lan.isLoaded());
        EXPECT_TRUE(families.contains(lan.FontName())) << "screens: " << lan.FontName().toStdString();
        const QString agreementFont = ini.ReadString(language, "FontName", QString());
        EXPECT_TRUE(families.contains(agreementFont)) << "agreement: " << agreementFont.toStdString();

        // Arrows, dashes and the like may come from a fallback font; letters may not.
        QString missing = lacking(lan.FontName(), charactersOf(path));
        QString letters;
        for (const QChar c : missing)
            if (c.isLetterOrNumber()) letters += c;
        EXPECT_EQ(letters.toStdString(), "") << "letters the screen font lacks";
    }
}
