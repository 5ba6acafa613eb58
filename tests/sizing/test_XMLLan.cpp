#include "sizing/locale/XMLLan.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

using namespace sizing;

namespace {

const QByteArray declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// A language document from its three sections' inner XML.
QByteArray lanXml(const QByteArray& forms, const QByteArray& messages, const QByteArray& data = {},
                  const QByteArray& formsAttributes = " FontName=\"DejaVu Sans\" CharSet=\"1\"")
{
    return declaration + "<Language><Forms" + formsAttributes + ">" + forms + "</Forms><Messages>" +
           messages + "</Messages><Data>" + data + "</Data></Language>\n";
}

const QByteArray screens = R"(
<FrmA>
  <Item ItemName="skbNew.Caption" ParaId="7" value="New"/>
  <Item ItemName="skbNew.Hint" value="Start"/>
  <Item ItemName="skbNew.Caption" value="second New"/>
  <MoSpecQDR><L>line 1</L><L>line 2</L></MoSpecQDR>
  <MoSpecEmpty/>
  <Item ParaId="7" value="second seven"/>
  <Item ParaId=" 12 " value="twelve"/>
  <Item ParaId="x" value="not a number"/>
  <Item ItemName="" value="empty key"/>
</FrmA>
<SeriesItems><Item ParaId="1" value="Electric actuator"/><Item ParaId="30" value="Work mass"/></SeriesItems>
<FrmA><Item ItemName="skbNew.Caption" value="from the second FrmA"/></FrmA>
<FrmB/>
)";

std::string s(const QString& text)
{
    return text.toStdString();
}

} // namespace

TEST(XMLLanMessages, TextOfEachShapeOfMessage)
{
    struct Case {
        const char* name;
        QByteArray element;
        QString expected;
    };
    const Case cases[] = {
        {"lines joined with CR, none after the last", "<M><a>A</a><b>B</b><c>C</c></M>", "A\rB\rC"},
        {"plain text unchanged", "<M>Do you want to exit?</M>", "Do you want to exit?"},
        {"blanks at the ends kept", "<M> is not a number.</M>", " is not a number."},
        {"no children", "<M/>", ""},
        {"one child element", "<M><a>Only</a></M>", "Only"},
        {"text and element mixed", "<M>A<b>B</b></M>", "A\rB"},
        {"a comment is no line", "<M><a>A</a><!-- note --><b>B</b></M>", "A\rB"},
        {"an element line holds all its text", "<M><a>x<i>y</i>z</a><b>B</b></M>", "xyz\rB"},
        {"character references", "<M>a&#13;b &amp; &lt;c&gt;</M>", "a\rb & <c>"},
        {"CDATA", "<M><![CDATA[<b>bold</b>]]></M>", "<b>bold</b>"},
        {"text and CDATA run together are one line", "<M>x <![CDATA[<y>]]> z<!-- c --> w<L>2</L></M>",
         "x <y> z w\r2"},
        {"Japanese", "<M>VOXA を終了しますか?</M>", QString::fromUtf8("VOXA を終了しますか?")},
        {"Cyrillic lines", "<M><L>Выйти?</L><L>Да</L></M>", QString::fromUtf8("Выйти?\rДа")},
        {"first of two elements wins", "<M>first</M><M>second</M>", "first"},
        {"layout between lines is no line", "<M>\n  <L>A</L>\n  <L>B</L>\n</M>", "A\rB"},
        {"a blank written as a reference is layout too", "<M><L>A</L>&#32;<L>B</L>&#10;</M>", "A\rB"},
        {"a blank CDATA section is text", "<M><L>A</L><![CDATA[ ]]><L>B</L></M>", "A\r \rB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TXMLLan lan = TXMLLan::fromBytes(lanXml({}, c.element));
        ASSERT_TRUE(lan.isLoaded()) << s(lan.loadError());
        const auto text = lan.TryMessageText("M");
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(*text, c.expected);
        EXPECT_EQ(lan.MessageText("M"), c.expected);
    }
}

TEST(XMLLanMessages, MissingKeyIsAnErrorNamingKeyAndFile)
{
    QTemporaryDir dir;
    const QString path =
        testsupport::writeFile(dir.path(), "English.xml", lanXml({}, "<MSG001>VOXA</MSG001>"));
    const TXMLLan lan(path);
    ASSERT_TRUE(lan.isLoaded());
    const auto text = lan.TryMessageText("MSG0034");
    ASSERT_FALSE(text.has_value());
    EXPECT_TRUE(text.error().contains("MSG0034"));
    EXPECT_TRUE(text.error().contains(path));
    EXPECT_EQ(lan.MessageText("MSG0034"), "[missing message MSG0034]");
    // Keys compare exactly, case included.
    EXPECT_FALSE(lan.TryMessageText("msg001").has_value());
    EXPECT_EQ(lan.MissingMessageKeys({"MSG001", "MSG0034", "msg001"}), QStringList({"MSG0034", "msg001"}));
}

TEST(XMLLanLoading, DocumentsThatAreRefused)
{
    struct Case {
        const char* name;
        QByteArray xml;
        const char* reason; // a piece of loadError()
    };
    const QByteArray body = "<Language><Forms CharSet=\"1\"><FrmA><Item ItemName=\"k\" value=\"v\"/></FrmA>"
                            "</Forms><Messages><M>m</M></Messages><Data><G><E1>e</E1></G></Data></Language>";
    const Case cases[] = {
        {"comment between declaration and root", declaration + "<!-- generated -->\n" + body, "a comment"},
        {"processing instruction between", declaration + "<?editor x?>" + body, "processing instruction"},
        {"document type between", declaration + "<!DOCTYPE Language>" + body, "document type"},
        {"no declaration", body, "no XML declaration"},
        {"another processing instruction first", "<?editor x?>" + body, "no XML declaration"},
        {"not well-formed", declaration + "<Language>\n<Forms>\n<FrmA>\n</Forms></Language>", "line 5"},
        {"empty", QByteArray(), "not well-formed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TXMLLan lan = TXMLLan::fromBytes(c.xml);
        EXPECT_FALSE(lan.isLoaded());
        EXPECT_TRUE(lan.loadError().contains(c.reason)) << s(lan.loadError());
        // Every lookup fails on an empty reader.
        EXPECT_FALSE(lan.TryMessageText("M").has_value());
        EXPECT_EQ(lan.FormText("FrmA", "k"), "");
        EXPECT_FALSE(lan.HasForm("FrmA"));
        EXPECT_EQ(lan.FindFormIndex("FrmA"), -1);
        EXPECT_FALSE(lan.DataText("G", "1", "E").has_value());
        EXPECT_FALSE(lan.CharSet().has_value());
    }
    // The same body with the declaration directly before it is accepted, blank lines or not.
    EXPECT_TRUE(TXMLLan::fromBytes(declaration + body).isLoaded());
    EXPECT_TRUE(TXMLLan::fromBytes(declaration + "\n\n  " + body).isLoaded());
}

// A document type declaration or an entity declaration is refused where it
// starts, wherever it stands, before the reader sees anything of it: an entity
// declared there is never expanded, however often the file refers to it.
TEST(XMLLanLoading, DeclarationsAreRefusedWhereTheyStart)
{
    const QByteArray body = "<Language><Forms CharSet=\"1\"><FrmA><Item ItemName=\"k\" value=\"v\"/></FrmA>"
                            "</Forms><Messages><M>m</M></Messages><Data/></Language>";
    QByteArray manyReferences = declaration + "<!DOCTYPE Language [\n<!ENTITY e \"" + QByteArray(4000, 'x') +
                                "\">\n]>\n<Language><Forms/><Messages><M>";
    for (int i = 0; i < 1000; ++i)
        manyReferences += "&e;";
    manyReferences += "</M></Messages><Data/></Language>";
    // Parameter entities are expanded while a reader reads the declaration itself.
    QByteArray parameterEntities =
        declaration + "<!DOCTYPE Language [\n<!ENTITY % c \"<!-- " + QByteArray(4000, 'x') + " -->\">\n";
    for (int i = 0; i < 2000; ++i)
        parameterEntities += "%c;";
    parameterEntities += "]>\n" + body;
    const QString utf16 = QString::fromUtf8("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n"
                                            "<!-- Ü --><!DOCTYPE Language>") +
                          QString::fromUtf8(body);
    QByteArray utf16Bytes("\xFF\xFE", 2);
    utf16Bytes.append(reinterpret_cast<const char*>(utf16.utf16()), utf16.size() * 2);

    struct Case {
        const char* name;
        QByteArray xml;
        int line, column; // where the declaration starts, counted from 1
    };
    const Case cases[] = {
        {"document type between declaration and root", declaration + "<!DOCTYPE Language>" + body, 2, 1},
        {"internal entity referenced a thousand times", manyReferences, 2, 1},
        {"external entity",
         declaration + "<!DOCTYPE Language [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>\n" +
             "<Language><Forms/><Messages><M>&e;</M></Messages><Data/></Language>",
         2, 1},
        {"parameter entities inside the declaration", parameterEntities, 2, 1},
        {"what follows is never read", declaration + "\n<!DOCTYPE Language>\n<Language><Forms>", 3, 1},
        {"after a comment and blanks", declaration + "<!-- <!DOCTYPE x> -->\n   <!DOCTYPE Language>" + body,
         3, 4},
        {"without an XML declaration", "<!DOCTYPE Language>" + body, 1, 1},
        {"inside the root", declaration + "<Language>\n  <Forms/><!DOCTYPE L [<!ENTITY e 'v'>]></Language>",
         3, 11},
        {"after the root", declaration + body + "\n\n<!DOCTYPE Language>", 4, 1},
        {"an entity declaration alone", declaration + "<Language a='>'>\n<!ENTITY e 'x'></Language>", 3, 1},
        {"counted in characters, not bytes",
         declaration + "<Language><Forms><M>Ü</M><!-- ш --><![CDATA[<!DOCTYPE]]><!DOCTYPE x>", 2, 57},
        {"UTF-16", utf16Bytes, 2, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TXMLLan lan = TXMLLan::fromBytes(c.xml);
        EXPECT_FALSE(lan.isLoaded());
        EXPECT_TRUE(lan.loadError().contains("document type")) << s(lan.loadError());
        EXPECT_TRUE(lan.loadError().contains(QStringLiteral("line %1, column %2").arg(c.line).arg(c.column)))
            << s(lan.loadError());
        EXPECT_FALSE(lan.TryMessageText("M").has_value());
    }

    // The same from a file: the message names it.
    QTemporaryDir dir;
    const QString path = testsupport::writeFile(dir.path(), "English.xml", manyReferences);
    const TXMLLan file(path);
    EXPECT_FALSE(file.isLoaded());
    EXPECT_TRUE(file.loadError().contains(path)) << s(file.loadError());
    EXPECT_TRUE(file.loadError().contains("line 2, column 1")) << s(file.loadError());
}

// What only looks like a declaration is text, a note or a well-formedness error.
TEST(XMLLanLoading, DeclarationTextInsideOtherMarkupIsNoDeclaration)
{
    struct Case {
        const char* name;
        QByteArray messages;
        QString message; // the text of M; empty: the file is refused as not well-formed
    };
    const Case cases[] = {
        {"in a CDATA section", "<M><![CDATA[<!DOCTYPE html>]]></M>", "<!DOCTYPE html>"},
        {"in a comment", "<!-- <!DOCTYPE x [<!ENTITY e 'v'>]> --><M>m</M>", "m"},
        {"in a processing instruction", "<?editor <!DOCTYPE x> ?><M>m</M>", "m"},
        {"in an attribute value", "<M a=\"x>&lt;!DOCTYPE\" b='>'>m</M>", "m"},
        {"as escaped text", "<M>&lt;!DOCTYPE x&gt;</M>", "<!DOCTYPE x>"},
        {"an undeclared entity", "<M>&e;</M>", ""},
        {"a malformed comment", "<M>m</M><!-x>", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TXMLLan lan = TXMLLan::fromBytes(lanXml({}, c.messages));
        if (c.message.isEmpty()) {
            EXPECT_FALSE(lan.isLoaded());
            EXPECT_TRUE(lan.loadError().contains("not well-formed")) << s(lan.loadError());
        }
        else {
            ASSERT_TRUE(lan.isLoaded()) << s(lan.loadError());
            EXPECT_EQ(lan.MessageText("M"), c.message);
        }
    }

    // The same in UTF-16.
    const QString utf16 = QString::fromUtf8(
        lanXml({}, "<M><![CDATA[<!DOCTYPE Ü>]]></M>").replace("encoding=\"UTF-8\"", "encoding=\"UTF-16\""));
    QByteArray bytes("\xFF\xFE", 2);
    bytes.append(reinterpret_cast<const char*>(utf16.utf16()), utf16.size() * 2);
    const TXMLLan lan = TXMLLan::fromBytes(bytes);
    ASSERT_TRUE(lan.isLoaded()) << s(lan.loadError());
    EXPECT_EQ(lan.MessageText("M"), QString::fromUtf8("<!DOCTYPE Ü>"));
}

TEST(XMLLanLoading, MissingFileAndParseErrorNameTheFile)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath("Klingon.xml");
    const TXMLLan none(missing);
    EXPECT_FALSE(none.isLoaded());
    EXPECT_EQ(none.filePath(), missing);
    EXPECT_TRUE(none.loadError().contains(missing));
    EXPECT_TRUE(none.loadError().contains("does not exist"));

    // A file name that looks like a placeholder stays as it is in the message.
    const QString broken =
        testsupport::writeFile(dir.path(), "Broken%2.xml", declaration + "<Language>\n<Forms>");
    const TXMLLan bad(broken);
    EXPECT_FALSE(bad.isLoaded());
    EXPECT_TRUE(bad.loadError().contains(broken));
    EXPECT_TRUE(bad.loadError().contains("line 3")) << s(bad.loadError());
}

TEST(XMLLanLoading, SectionsAreFoundByPositionNotByName)
{
    const QByteArray xml = declaration +
                           "<Root><!-- translators: keep the order -->"
                           "<A FontName=\"Noto Sans\" CharSet=\"128\"><FrmA><Item ItemName=\"k\" "
                           "value=\"v\"/></FrmA></A>"
                           "<B><M>message</M></B><C><G><E1>entry</E1></G></C></Root>";
    const TXMLLan lan = TXMLLan::fromBytes(xml);
    ASSERT_TRUE(lan.isLoaded());
    EXPECT_EQ(lan.FormText("FrmA", "k"), "v");
    EXPECT_EQ(lan.MessageText("M"), "message");
    EXPECT_EQ(*lan.DataText("G", "1", "E"), "entry");
    EXPECT_EQ(lan.FontName(), "Noto Sans");
    EXPECT_EQ(*lan.CharSet(), 128);
}

TEST(XMLLanForms, LookupsByItemNameAndParaId)
{
    const TXMLLan lan = TXMLLan::fromBytes(lanXml(screens, {}));
    ASSERT_TRUE(lan.isLoaded());
    EXPECT_EQ(lan.FormText("FrmA", "skbNew.Caption"), "New"); // first of two entries, first of two screens
    EXPECT_EQ(lan.FormText("FrmA", "skbNew.Hint"), "Start");
    EXPECT_EQ(lan.FormText("FrmA", "skbOld.Caption"), "");
    EXPECT_EQ(lan.FormText("FrmX", "skbNew.Caption"), "");
    EXPECT_EQ(lan.FormText("FrmA", ""), "empty key");
    EXPECT_EQ(lan.FormText("frma", "skbNew.Caption"), "");
    EXPECT_TRUE(lan.HasFormText("FrmA", "skbNew.Hint"));
    EXPECT_FALSE(lan.HasFormText("FrmA", "skbNew.hint"));
    EXPECT_FALSE(lan.HasFormText("FrmB", "skbNew.Hint"));
    EXPECT_TRUE(lan.HasForm("FrmB"));

    EXPECT_EQ(lan.FormTextById("FrmA", 7), "New");
    EXPECT_EQ(lan.FormTextById("FrmA", 12), "twelve");
    EXPECT_EQ(lan.FormTextById("FrmA", 8), "");
    EXPECT_EQ(lan.FormTextById("SeriesItems", 30), "Work mass");
    EXPECT_EQ(lan.FormTextById("Nothing", 30), "");

    EXPECT_EQ(lan.FindFormIndex("FrmA"), 0);
    EXPECT_EQ(lan.FindFormIndex("SeriesItems"), 1);
    EXPECT_EQ(lan.FindFormIndex("FrmB"), 3);
    EXPECT_EQ(lan.FindFormIndex("FrmX"), -1);
    EXPECT_EQ(lan.FindItemIndex("FrmA", "skbNew.Caption"), 0);
    EXPECT_EQ(lan.FindItemIndex("FrmA", "skbNew.Hint"), 1);
    EXPECT_EQ(lan.FindItemIndex("FrmA", ""), 8);
    EXPECT_EQ(lan.FindItemIndex("FrmA", "skbOld.Caption"), -1);
    EXPECT_EQ(lan.FindItemIndex("FrmX", "skbNew.Caption"), -1);
}

// The indexes must answer exactly as walking the document in order would.
TEST(XMLLanForms, IndexAgreesWithThePositionalWalk)
{
    const QByteArray xml = lanXml(screens, {});
    const TXMLLan lan = TXMLLan::fromBytes(xml);
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(xml));
    const QDomElement forms = doc.documentElement().firstChildElement();

    auto walkScreen = [&](const QString& name, int& position) {
        position = 0;
        for (QDomElement e = forms.firstChildElement(); !e.isNull(); e = e.nextSiblingElement(), ++position)
            if (e.tagName() == name) return e;
        position = -1;
        return QDomElement();
    };
    const QStringList screenNames{"FrmA", "SeriesItems", "FrmB", "FrmX"};
    const QStringList keys{"skbNew.Caption", "skbNew.Hint", "", "skbOld.Caption", "MoSpecQDR"};
    for (const QString& screenName : screenNames) {
        int screenPos = -1;
        const QDomElement screen = walkScreen(screenName, screenPos);
        EXPECT_EQ(lan.FindFormIndex(screenName), screenPos) << s(screenName);
        for (const QString& key : keys) {
            QString value;
            int itemPos = -1;
            int i = 0;
            for (QDomElement e = screen.firstChildElement(); !e.isNull(); e = e.nextSiblingElement(), ++i)
                if (e.hasAttribute("ItemName") && e.attribute("ItemName") == key) {
                    value = e.attribute("value");
                    itemPos = i;
                    break;
                }
            EXPECT_EQ(lan.FormText(screenName, key), value) << s(screenName) << " " << s(key);
            EXPECT_EQ(lan.FindItemIndex(screenName, key), itemPos) << s(screenName) << " " << s(key);
        }
        for (int id : {0, 1, 7, 12, 30}) {
            QString value;
            for (QDomElement e = screen.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
                bool ok = false;
                if (e.hasAttribute("ParaId") && e.attribute("ParaId").trimmed().toInt(&ok) == id && ok) {
                    value = e.attribute("value");
                    break;
                }
            }
            EXPECT_EQ(lan.FormTextById(screenName, id), value) << s(screenName) << " " << id;
        }
    }
}

TEST(XMLLanForms, TextListReplacesTheListOnlyWhenFound)
{
    const TXMLLan lan = TXMLLan::fromBytes(lanXml(screens, {}));
    struct Case {
        const char* name;
        QString screen, key, prefix;
        bool found;
        QStringList expected;
    };
    const QStringList before{"keep me"};
    const Case cases[] = {
        {"present", "FrmA", "QDR", "MoSpec", true, {"line 1", "line 2"}},
        {"present without lines", "FrmA", "Empty", "MoSpec", true, {}},
        {"missing list", "FrmA", "QDT", "MoSpec", false, before},
        {"missing screen", "FrmX", "QDR", "MoSpec", false, before},
        {"name compares exactly", "FrmA", "qdr", "MoSpec", false, before},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList list = before;
        EXPECT_EQ(lan.TextList(c.screen, c.key, list, c.prefix), c.found);
        EXPECT_EQ(list, c.expected);
    }
}

TEST(XMLLanForms, FontNameAndCharSet)
{
    struct Case {
        const char* name;
        QByteArray attributes;
        QString font;
        std::optional<int> charSet;
    };
    const Case cases[] = {
        {"both", " FontName=\"DejaVu Sans\" CharSet=\"1\"", "DejaVu Sans", 1},
        {"blanks around the number", " FontName=\"MS UI Gothic\" CharSet=\" 128 \"", "MS UI Gothic", 128},
        {"not an integer", " CharSet=\"GB2312\"", "", std::nullopt},
        {"a decimal", " CharSet=\"1.5\"", "", std::nullopt},
        {"missing", "", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TXMLLan lan = TXMLLan::fromBytes(lanXml({}, {}, {}, c.attributes));
        ASSERT_TRUE(lan.isLoaded());
        EXPECT_EQ(lan.FontName(), c.font);
        const auto charSet = lan.CharSet();
        ASSERT_EQ(charSet.has_value(), c.charSet.has_value());
        if (c.charSet)
            EXPECT_EQ(*charSet, *c.charSet);
        else
            EXPECT_TRUE(charSet.error().contains("not an integer"));
    }
}

TEST(XMLLanData, MissingGroupIsAnErrorMissingEntryIsEmpty)
{
    const TXMLLan lan = TXMLLan::fromBytes(
        lanXml({}, {},
               "<Actuator><MotorType0>Step motor</MotorType0><MotorType1/><Drive1>Belt</Drive1>"
               "<Drive1>second belt</Drive1></Actuator>"
               "<UnitCategory><UnitName30>mm/s²</UnitName30><UnitName61>°F</UnitName61><UnitName101>c/s</"
               "UnitName101>"
               "<UnitNameExt90>ньютон-метр</UnitNameExt90></UnitCategory>"));
    struct Case {
        const char* name;
        QString group, index, prefix;
        QString expected;
    };
    const Case cases[] = {
        {"entry", "Actuator", "0", "MotorType", "Step motor"},
        {"entry without text", "Actuator", "1", "MotorType", ""},
        {"missing entry", "Actuator", "2", "MotorType", ""},
        {"first of two", "Actuator", "1", "Drive", "Belt"},
        {"unit with superscript", "UnitCategory", "30", "UnitName", QString::fromUtf8("mm/s²")},
        {"unit with degree sign", "UnitCategory", "61", "UnitName", QString::fromUtf8("°F")},
        {"three-digit unit", "UnitCategory", "101", "UnitName", "c/s"},
        {"Cyrillic", "UnitCategory", "90", "UnitNameExt", QString::fromUtf8("ньютон-метр")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto text = lan.DataText(c.group, c.index, c.prefix);
        ASSERT_TRUE(text.has_value()) << s(text.error());
        EXPECT_EQ(*text, c.expected);
    }
    const auto missing = lan.DataText("Gripper", "1", "Jaw");
    ASSERT_FALSE(missing.has_value());
    EXPECT_TRUE(missing.error().contains("Gripper"));
}

TEST(XMLLanData, UnicodeRoundTripsUnchanged)
{
    const QString japanese = QString::fromUtf8("電動アクチュエータ選定 ①");
    const QString russian = QString::fromUtf8("Подбор электрических приводов «ё»");
    const QString chinese = QString::fromUtf8("单击可切换单位 𠀀"); // beyond the BMP too
    const QByteArray xml =
        lanXml("<FrmA><Item ItemName=\"t\" value=\"" + japanese.toUtf8() + "\"/></FrmA>",
               "<M>" + russian.toUtf8() + "</M>", "<G><E1>" + chinese.toUtf8() + "</E1></G>");
    const TXMLLan lan = TXMLLan::fromBytes(xml);
    EXPECT_EQ(lan.FormText("FrmA", "t"), japanese);
    EXPECT_EQ(lan.MessageText("M"), russian);
    EXPECT_EQ(*lan.DataText("G", "1", "E"), chinese);

    // A file in another encoding that its declaration names reads the same.
    const QByteArray latin1 =
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><L><F/><Ms><M>Caf\xe9</M></Ms></L>";
    EXPECT_EQ(TXMLLan::fromBytes(latin1).MessageText("M"), QString::fromUtf8("Café"));
}

TEST(XMLLanReload, SamePathKeepsTheDocumentOtherPathLoads)
{
    QTemporaryDir dir;
    const QString a = testsupport::writeFile(dir.path(), "Language/English.xml", lanXml({}, "<M>old</M>"));
    const QString b = testsupport::writeFile(dir.path(), "Language/German.xml", lanXml({}, "<M>neu</M>"));
    TXMLLan lan(a);
    ASSERT_EQ(lan.MessageText("M"), "old");

    testsupport::writeFile(dir.path(), "Language/English.xml", lanXml({}, "<M>changed on disk</M>"));
    lan.ReloadFile(a);
    EXPECT_EQ(lan.MessageText("M"), "old");
    lan.ReloadFile(dir.path() + "/Language/../Language/English.xml"); // the same file spelled otherwise
    EXPECT_EQ(lan.MessageText("M"), "old");

    lan.ReloadFile(b);
    EXPECT_EQ(lan.filePath(), b);
    EXPECT_EQ(lan.MessageText("M"), "neu");

    lan.ReloadFile(dir.filePath("Language/Missing.xml"));
    EXPECT_FALSE(lan.isLoaded());
    EXPECT_EQ(lan.FormText("FrmA", "k"), "");

    lan.ReloadFile(a);
    EXPECT_EQ(lan.MessageText("M"), "changed on disk");
}

TEST(XMLLanAddMissingItem, AppendsOnceAndSavesTheWholeDocument)
{
    QTemporaryDir dir;
    const QByteArray xml =
        lanXml("<FrmA><Item ItemName=\"k\" value=\"v\"/><MoSpecX><L>a</L></MoSpecX></FrmA><FrmB/>",
               "<M><L>A</L><L>B</L></M><N> is not a number.</N><R>Выход</R>", "<G><E1>°C</E1></G>");
    const QString path = testsupport::writeFile(dir.path(), "English.xml", xml);
    TXMLLan lan(path);
    ASSERT_TRUE(lan.isLoaded());

    ASSERT_TRUE(lan.AddMissingItem("FrmA", "LblNew.Caption", QString::fromUtf8("Neu & «frisch»")));
    EXPECT_EQ(lan.FormText("FrmA", "LblNew.Caption"), QString::fromUtf8("Neu & «frisch»"));
    EXPECT_EQ(lan.FindItemIndex("FrmA", "LblNew.Caption"), 2);
    EXPECT_EQ(lan.FormTextById("FrmA", 0), QString::fromUtf8("Neu & «frisch»"));

    // An existing key is not added again, but the file is still written.
    QFile::remove(path);
    ASSERT_TRUE(lan.AddMissingItem("FrmA", "k", "other"));
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_EQ(lan.FormText("FrmA", "k"), "v");

    const TXMLLan reread(path);
    ASSERT_TRUE(reread.isLoaded()) << s(reread.loadError());
    EXPECT_EQ(reread.FormText("FrmA", "LblNew.Caption"), QString::fromUtf8("Neu & «frisch»"));
    EXPECT_EQ(reread.FormTextById("FrmA", 0), QString::fromUtf8("Neu & «frisch»"));
    EXPECT_EQ(reread.FindItemIndex("FrmA", "LblNew.Caption"), 2);
    EXPECT_EQ(reread.FormText("FrmA", "k"), "v");
    QStringList list;
    EXPECT_TRUE(reread.TextList("FrmA", "X", list, "MoSpec"));
    EXPECT_EQ(list, QStringList{"a"});
    // Nothing else changed on the way through the file.
    EXPECT_EQ(reread.MessageText("M"), "A\rB");
    EXPECT_EQ(reread.MessageText("N"), " is not a number.");
    EXPECT_EQ(reread.MessageText("R"), QString::fromUtf8("Выход"));
    EXPECT_EQ(*reread.DataText("G", "1", "E"), QString::fromUtf8("°C"));
    EXPECT_EQ(*reread.CharSet(), 1);

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().count("ItemName=\"k\""), 1);
}

TEST(XMLLanAddMissingItem, RefusedWithoutScreenFileOrWritableFolder)
{
    QTemporaryDir dir;
    const QByteArray xml = lanXml("<FrmA/>", "<M>m</M>");
    const QString path = testsupport::writeFile(dir.path(), "Language/English.xml", xml);
    TXMLLan lan(path);
    EXPECT_FALSE(lan.AddMissingItem("FrmX", "k", "v"));
    EXPECT_FALSE(lan.HasForm("FrmX"));

    TXMLLan memory = TXMLLan::fromBytes(xml);
    EXPECT_FALSE(memory.AddMissingItem("FrmA", "k", "v"));

    TXMLLan broken = TXMLLan::fromBytes("<not a language file");
    EXPECT_FALSE(broken.AddMissingItem("FrmA", "k", "v"));

    // The folder is gone: the write fails and says so.
    ASSERT_TRUE(QDir(dir.filePath("Language")).removeRecursively());
    EXPECT_FALSE(lan.AddMissingItem("FrmA", "k", "v"));
}
