/*
 * Runs one command line. parseOptions takes --home and --db out of the arguments, Run sets the
 * program folder from them and dispatches on the command word, and each command writes one JSON
 * line to standard output. The commands that read product data (actuator, curve, gripper) first go
 * through checkDatabase, which opens a connection of its own and verifies the schema. A refusal is
 * a JSON {"error": …}, with exit code 2 for bad arguments and 1 for other failures. Run must set
 * the program folder before any command, because every database opened here is rooted at
 * ProgramFolder().
 */
#include "cli/Commands.h"

#include "sizing/core/DM.h"
#include "sizing/core/DatabaseSchema.h"
#include "sizing/core/ProgramFolder.h"
#include "sizing/core/SystemSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <cstdio>
#include <expected>
#include <memory>

namespace cli {

namespace {

// Printed as is on standard output for help, or carried as the error text of Fail when no command
// or an unknown command is given.
constexpr const char* Usage =
    "usage: korimo-size [--home DIR] [--db FILE] COMMAND\n"
    "  info\n"
    "  actuator select --conditions FILE.json | --csv FILE.csv\n"
    "  actuator explain --conditions FILE.json\n"
    "  actuator check --conditions FILE.json --model M\n"
    "  actuator result --conditions FILE.json --model M [--mode 0|3]\n"
    "  actuator report --conditions FILE.json --model M [--mode 0|3] (--pdf FILE | --html FILE)\n"
    "      [--caption T] [--user T] [--date YYYY-MM-DD] [--remarks T]\n"
    "  actuator select --csv FILE.csv --pdf-dir DIR\n"
    "  motion transfer --V v --S s --a1 a --a2 d [--rest r]\n"
    "  motion pushing --Vp vp --P p --S s --V v --a1 a --a2 d\n"
    "  curve --series S --picture N --curve C --x X\n"
    "  gripper select --conditions FILE.json\n"
    "  gripper evaluate --conditions FILE.json --model M\n"
    "  gripper report --conditions FILE.json --model M [--mode 0|3] (--pdf FILE | --html FILE) ...\n"
    "  gripper motion positioning --V v --a a --d d --S s\n"
    "  gripper motion pushing --V v --a a --d d --S s --Vp vp --Sp sp\n"
    "  update check\n"
    "  update apply [--all]   (proxy password from KORIMO_PROXY_PASSWORD)";

std::expected<Options, QString> parseOptions(const QStringList& args)
{
    Options o;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // These two options are taken wherever they stand, even after the command word, so no
        // sub-command can use --home or --db for itself: "actuator select --db x.db --csv f.csv"
        // leaves "actuator select --csv f.csv".
        if (a == "--home" || a == "--db") {
            if (i + 1 >= args.size()) return std::unexpected(a + " needs a value");
            (a == "--home" ? o.home : o.db) = args[++i];
        }
        else {
            o.rest << a;
        }
    }
    return o;
}

// Opens the database the options name; a failure is the reason.
std::expected<std::unique_ptr<sizing::TDM>, QString> openDatabase(const Options& o)
{
    // The TDM is rooted at ProgramFolder(), so this depends on Run having called SetProgramFolder
    // first.
    auto dm = std::make_unique<sizing::TDM>(sizing::ProgramFolder());
    // A relative --db path is made absolute against the current working directory.
    if (!o.db.isEmpty()) dm->setDatabasePath(QFileInfo(o.db).absoluteFilePath());
    if (auto r = dm->Connect(); !r) return std::unexpected(r.error());
    return dm;
}

// The commands that work on the product data refuse a database the program
// cannot trust before any of them reads it: a table or column lacking would
// otherwise give fewer models, curves without value and verdicts on guesses.
std::expected<void, QString> checkDatabase(const Options& o)
{
    auto dm = openDatabase(o);
    if (!dm) return std::unexpected(dm.error());
    // The connection opened here is dropped when the function returns; the command then opens its
    // own.
    return sizing::VerifyDatabaseSchema(**dm);
}

QString quotedIdentifier(const QString& name)
{
    QString n = name;
    // SQL identifier quoting doubles inner quotes: a"b becomes "a""b", so any table name is safe
    // to put in the count query.
    n.replace('"', "\"\"");
    return '"' + n + '"';
}

} // namespace

void PrintJson(const QJsonObject& object)
{
    // The compact format keeps the whole object on one line, so each call is exactly one output
    // line.
    const QByteArray text = QJsonDocument(object).toJson(QJsonDocument::Compact);
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    std::fputc('\n', stdout);
    // Flushing means the line is already written when the caller returns the exit code.
    std::fflush(stdout);
}

int Fail(const QString& message, int exitCode)
{
    PrintJson(QJsonObject{{"error", message}});
    return exitCode;
}

int Run(const QStringList& args)
{
    auto parsed = parseOptions(args);
    if (!parsed) return Fail(parsed.error(), 2);
    Options o = *parsed;
    // Without --home, the folder of the executable is the program folder.
    if (!o.home.isEmpty()) {
        if (!QFileInfo(o.home).isDir()) return Fail("--home: no such folder: " + o.home, 2);
        sizing::SetProgramFolder(o.home);
    }
    else {
        sizing::SetProgramFolder(QCoreApplication::applicationDirPath());
    }
    // A bare "help" or "--help" prints usage and succeeds. Giving no command at all is an error
    // with exit code 2.
    if (o.rest.isEmpty() || o.rest.first() == "--help" || o.rest.first() == "help") {
        if (!o.rest.isEmpty()) {
            std::printf("%s\n", Usage);
            return 0;
        }
        return Fail(Usage, 2);
    }
    // From here on, o.rest holds only what follows the command word, which is what each command
    // handler expects.
    const QString command = o.rest.takeFirst();
    if (command == "info") return Info(o);
    if (command == "motion") return Motion(o);
    if (command == "update") return Update(o);
    // Gripper motion needs no product data, so it is dispatched before the schema check.
    // GripperMotion gets the arguments that follow "motion".
    if (command == "gripper" && o.rest.value(0) == "motion") {
        o.rest.removeFirst();
        return GripperMotion(o);
    }
    // Only these data commands pass through checkDatabase; info, motion and update never do.
    if (command == "actuator" || command == "curve" || command == "gripper") {
        if (auto checked = checkDatabase(o); !checked) return Fail(checked.error());
        if (command == "gripper") return Gripper(o);
        return command == "actuator" ? Actuator(o) : Curve(o);
    }
    return Fail("unknown command: " + command + " (" + Usage + ")", 2);
}

int Info(const Options& o)
{
    if (!o.rest.isEmpty()) return Fail("info takes no arguments: " + o.rest.join(' '), 2);
    auto dm = openDatabase(o);
    if (!dm) return Fail(dm.error());

    QJsonObject out;
    out["programFolder"] = sizing::ProgramFolder();
    out["programVersion"] = sizing::GetFileVersionText(3);
    out["database"] = (*dm)->databasePath();

    sizing::DataTable t;
    // The version is null both when the query fails and when DBVersion has no row.
    if ((*dm)->RunCommand("select VersionID from DBVersion", t) && !t.eof())
        out["databaseVersion"] = t.asString("VersionID");
    else
        out["databaseVersion"] = QJsonValue::Null;

    QJsonObject tables;
    const QStringList names = (*dm)->database().tables();
    for (const QString& name : names) {
        if (name.startsWith("sqlite_")) continue; // the engine's own bookkeeping
        // A table whose count query fails is left out of "tables" instead of ending the command.
        if ((*dm)->RunCommand("select count(*) as n from " + quotedIdentifier(name), t))
            tables[name] = t.asInteger("n");
    }
    out["tables"] = tables;
    QJsonArray missing;
    for (const QString& m : (*dm)->MissingTables(sizing::RequiredTables()))
        missing.append(m);
    out["missingTables"] = missing;
    // info still describes a file the other commands refuse, so that one can
    // see what it holds; the fault is its error and its exit code.
    const auto schema = sizing::VerifyDatabaseSchema(**dm);
    if (!schema) out["error"] = schema.error();

    QJsonArray languages;
    const QDir lanDir(sizing::ProgramFile("Language"));
    for (const QString& f : lanDir.entryList({"*.xml"}, QDir::Files, QDir::Name))
        languages.append(QFileInfo(f).completeBaseName());
    out["languages"] = languages;

    QJsonArray categories;
    if ((*dm)->RunCommand(
            "select UnitCategoryId, SubUnitCategoryId, UnitName, MultiPlier, AddNum from UnitCategory "
            "order by UnitCategoryId, SubUnitCategoryId",
            t)) {
        QJsonObject cat;
        QJsonArray units;
        // Rows come sorted by category, so a new group starts whenever the id changes: rows (1,1),
        // (1,2), (2,1) give [{id:1, units:[two]}, {id:2, units:[one]}]. The value -1 means no
        // group has been opened yet.
        int current = -1;
        for (t.first(); !t.eof(); t.next()) {
            const int id = t.asInteger("UnitCategoryId");
            if (id != current) {
                if (current >= 0) {
                    cat["units"] = units;
                    categories.append(cat);
                }
                cat = QJsonObject{{"id", id}};
                units = QJsonArray();
                current = id;
            }
            units.append(QJsonObject{{"id", t.asInteger("SubUnitCategoryId")},
                                     {"name", t.asString("UnitName")},
                                     {"multiplier", t.asFloat("MultiPlier")},
                                     {"addNum", t.asFloat("AddNum")}});
        }
        // The loop only closes a group when the next id appears, so the last group is appended
        // here.
        if (current >= 0) {
            cat["units"] = units;
            categories.append(cat);
        }
    }
    out["unitCategories"] = categories;
    PrintJson(out);
    // The full description is printed either way; exit code 1 flags a schema that the data
    // commands would refuse.
    return schema ? 0 : 1;
}

} // namespace cli
