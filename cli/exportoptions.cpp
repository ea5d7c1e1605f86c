/*
 * Turns the command line into ExportOptions, or into the reason it is refused. The option table in
 * Parser serves both parse() and helpText(), so what is accepted and what is described come from
 * the same place. parse() checks in stages, first syntax, then help and version, repeated options
 * and "-", and last the single values, and the first problem found ends it. Some values depend on
 * earlier ones, such as reflected temperatures on the unit. The isotherm's colour is left as text
 * until readColour() is given a function that knows colour names.
 */
#include "exportoptions.h"

#include "emissivitycorrection.h"
#include "fixedpoint.h"
#include "languagecode.h"
#include "palettes.h"
#include "standardoutput.h"
#include "temperatureunit.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {
// The options are members so that parse() can ask for each by object instead of repeating its name
// as text. They are initialized before the constructor's body runs, which hands them to the
// parser.
struct Parser
{
    QCommandLineParser parser;
    QCommandLineOption output { { "o", "output" },
        "Write the files into OUTDIR (created when missing).", "OUTDIR" };
    QCommandLineOption csv { "csv", "Write the temperature matrix as CSV (NAME.csv)." };
    QCommandLineOption png { "png",
        "Write the picture in the camera's palette as PNG (NAME.png)." };
    QCommandLineOption json { "json",
        "Write the shot's facts and statistics as JSON (NAME.json)." };
    // The one option for which "-" means standard output; takesStandardOutput() has to agree with
    // this.
    QCommandLineOption summary { "summary",
        "Write one CSV row per shot into FILE: its facts, the matrix's extremes and mean, the "
        "hottest and coldest pixel and the number of kept shapes.",
        "FILE" };
    QCommandLineOption pdf { "pdf",
        "Write the photo report of each shot as PDF (NAME.pdf), with what Kelvo keeps for it." };
    QCommandLineOption report { "report",
        "Write one photo report of all shots into FILE (PDF), in the order of the other outputs.",
        "FILE" };
    QCommandLineOption language { "language",
        "Language of the reports: en or de (default: the language chosen in Kelvo, else en).",
        "LANG" };
    QCommandLineOption details { "details",
        "Inspection details for the reports, from a JSON object (see below).", "FILE" };
    QCommandLineOption unit { "unit",
        "Unit of the CSV values, the summary and the reports: C (Celsius) or F (Fahrenheit). "
        "Default: the unit stored in each shot.",
        "C|F" };
    // The limit shown is the constant parse() checks against, so text and check cannot drift
    // apart. The default of 1 is written by hand and has to follow ExportOptions.
    QCommandLineOption decimals { "decimals",
        QString("Digits after the decimal point in the CSV, 0 to %1. "
                "Default: 1.")
            .arg(FixedPoint::maxDecimals),
        "N" };
    // As with --decimals, the upper limit comes from the constant that parse() uses.
    QCommandLineOption scale { "scale",
        QString("Enlarge the PNG N times, each pixel a block of N x N, 1 to "
                "%1. Default: 1 (320 x 240).")
            .arg(ExportCommandLine::maxScale),
        "N" };
    QCommandLineOption palette { "palette",
        QString("Colour the PNG in palette NAME: %1. Default: camera, the shot's own palette.")
            .arg(Palettes::names().join(", ")),
        "NAME" };
    // These temperatures are kept as numbers in the unit the picture will use. They are not
    // converted to Celsius while parsing, unlike those of --reflected.
    QCommandLineOption isotherm { "isotherm",
        "Paint the PNG's pixels in RANGE in one colour: above:T, below:T or between:T1:T2, "
        "temperatures in the unit of --unit (else each shot's own). A pixel is inside when its "
        "temperature is at or above T (at or below, between), as in Kelvo.",
        "RANGE" };
    // The mask drops the alpha byte and the padding keeps leading zeros, so a colour stored as
    // 0xff00ff00 would be shown as #00ff00.
    QCommandLineOption isothermColour { "isotherm-colour",
        QString("The isotherm's colour: #RRGGBB or a colour name such as lime. Default: %1.")
            .arg(QStringLiteral("#%1").arg(
                Isotherm::defaultColour() & 0xffffff, 6, 16, QLatin1Char('0'))),
        "COLOUR" };
    QCommandLineOption emissivity { "emissivity",
        "Read every shot as a surface of emissivity E, 0.01 to 1.00, instead of the emissivity "
        "the camera stored (and the one Kelvo keeps for the shot).",
        "E" };
    // Without --unit the number needs its own C or F, because the shot's unit is not known while
    // the command line is read.
    QCommandLineOption reflected { "reflected",
        "The temperature the surfaces reflect, in the unit of --unit; a C or F after the number "
        "gives its unit. Default: what Kelvo keeps for the shot, else the camera's (see "
        "--camera-reflected).",
        "T" };
    QCommandLineOption cameraReflected { "camera-reflected",
        "The reflected temperature the camera assumed, as --reflected is given. Default: 20 C.",
        "T" };
    QCommandLineOption force { { "f", "force" }, "Replace output files that already exist." };
    QCommandLineOption jobs { { "j", "jobs" },
        "Use N worker threads. Default: one per processor the program may use.", "N" };
    QCommandLineOption quiet { { "q", "quiet" },
        "Print nothing but problems: no progress bar, no closing line." };
    // Help and version are ordinary options here. parse() looks for them itself and returns an
    // action; the printing is left to the caller.
    QCommandLineOption help { { "h", "help" }, "Show this help and exit." };
    QCommandLineOption version { { "v", "version" }, "Show the version and exit." };

    Parser()
    {
        parser.setApplicationDescription(
            "Turns the thermal shots of a camera card into data files: the temperature matrix\n"
            "as CSV, the picture as PNG, the shot's facts as JSON and photo reports as PDF.");
        // An option missing from this list is unknown to the parser even though it is declared
        // above. The order here is the order in the help text.
        parser.addOptions({ output, csv, png, json, pdf, summary, report, unit, decimals, scale,
            palette, isotherm, isothermColour, emissivity, reflected, cameraReflected, force, jobs,
            quiet, language, details, help, version });
        parser.addPositionalArgument("PATH",
            "A shot file (.bmp) or a folder; folders are searched with all their "
            "sub-folders.",
            "PATH...");
    }
};

// Options spelt "colour" also answer to "color": the parser sees the spelling of the table.
QStringList withBritishSpellings(const QStringList& arguments)
{
    // Works on the raw arguments before Qt sees them, so the option table needs only one spelling
    // of each name.
    QStringList result;
    bool optionsEnded = false;
    for (const QString& argument : arguments) {
        // After "--" the arguments are paths, and a file named like an option must keep its name.
        if (argument == QLatin1String("--"))
            optionsEnded = true;
        // Without "=" the index is -1, for which left() returns the whole argument, so both ways
        // of giving a value are handled.
        const int nameEnd = argument.indexOf(QLatin1Char('='));
        const QString name = argument.left(nameEnd);
        // Only the name is changed, never the value: "--isotherm-color=lime" loses its "r", gains
        // "ur" and gets "=lime" back, which makes "--isotherm-colour=lime".
        if (!optionsEnded && name.startsWith(QLatin1String("--"))
            && name.endsWith(QLatin1String("-color")))
            result.append(name.chopped(1) + QStringLiteral("ur") + argument.mid(name.size()));
        else
            result.append(argument);
    }
    return result;
}

// The options whose value may be "-" for standard output.
bool takesStandardOutput(const Parser& p, const QString& optionName)
{
    // Another option that is to accept "-" has to be added here, and the message in
    // standardOutputError(), which names only --summary, has to change with it.
    return p.summary.names().contains(optionName);
}

// "-" names standard output for the options that take it and nothing anywhere else; a run
// writes at most one output there.
QString standardOutputError(const Parser& p)
{
    // Paths are tested apart from options, because a lone "-" reaches the parser as a positional
    // argument.
    if (p.parser.positionalArguments().contains(QStringLiteral("-")))
        return "\"-\" is no shot file or folder: shots are not read from standard input "
               "(write ./- for a file of that name)";
    QStringList toStandardOutput;
    for (const QString& name : p.parser.optionNames()) {
        // Only a value that is exactly "-" counts, so "./-" still names a file.
        if (!p.parser.values(name).contains(QStringLiteral("-")))
            continue;
        // Gives the name back its dashes as the user typed them: "o" becomes "-o" and "output"
        // becomes "--output".
        const QString shown = (name.size() == 1 ? "-" : "--") + name;
        if (!takesStandardOutput(p, name))
            return QString("%1 cannot be \"-\": only --summary writes to standard output "
                           "(write ./- for a file of that name)")
                .arg(shown);
        toStandardOutput.append(shown);
    }
    // optionNames() lists an option once for each time it is given, and the same one twice is not
    // two outputs.
    toStandardOutput.removeDuplicates();
    if (toStandardOutput.size() > 1)
        return QString("only one output can go to standard output, not %1")
            .arg(toStandardOutput.join(" and "));
    // An empty string means no problem; parse() tests for just that.
    return QString();
}

// Both limits are allowed values. On failure *value is left alone, so a default held there
// survives.
bool readInt(const QString& text, int low, int high, int* value)
{
    bool ok = false;
    // toInt() also reports failure for a number too large for an int and for text such as "3.0".
    const int number = text.trimmed().toInt(&ok);
    if (!ok || number < low || number > high)
        return false;
    *value = number;
    return true;
}

// A temperature of a command line: a dot before the decimals, whatever the user's locale.
bool readTemperature(const QString& text, double* value)
{
    bool ok = false;
    const double number = QLocale::c().toDouble(text.trimmed(), &ok);
    // "inf" and "nan" can be read as doubles without an error, so they have to be refused
    // separately.
    if (!ok || !std::isfinite(number))
        return false;
    *value = number;
    return true;
}

// A temperature in Celsius from a number in unit, or with its own C or F after it; false for
// one below absolute zero or without a unit to read it in.
bool readAbsoluteTemperature(QString text, ExportOptions::Unit unit, double* celsius)
{
    text = text.trimmed();
    // Empty text has no last character to look at. The null QChar matches neither letter, and
    // readTemperature() then refuses the text.
    const QChar last = text.isEmpty() ? QChar() : text.back().toUpper();
    // A letter on the number wins over the unit passed in, so "35C" is Celsius even with --unit F.
    // A blank before the letter, as in "35 C", is trimmed by readTemperature().
    if (last == QLatin1Char('C') || last == QLatin1Char('F')) {
        unit = last == QLatin1Char('C') ? ExportOptions::Unit::Celsius
                                        : ExportOptions::Unit::Fahrenheit;
        text.chop(1);
    }
    double value = 0.0;
    // ShotUnit names no fixed unit, so a bare "35" is refused without --unit while "35C" is read.
    if (unit == ExportOptions::Unit::ShotUnit || !readTemperature(text, &value))
        return false;
    if (unit == ExportOptions::Unit::Fahrenheit)
        value = kelvo::celsiusFromFahrenheit(value);
    *celsius = value;
    // *celsius is already written when this returns false, so a caller may use it only after true.
    return kelvo::isValidTemperature(value);
}

// above:T, below:T or between:T1:T2 (the two in either order).
bool readIsotherm(const QString& text, ExportOptions* options)
{
    // split() returns at least one part even for empty text, so first() has something to return.
    const QStringList parts = text.trimmed().split(':');
    const QString mode = parts.first().toLower();
    if (mode == "above" || mode == "below") {
        // Both limits get the same temperature: "above:60" sets low and high to 60, and neither
        // keeps an older value. A second temperature, as in "above:60:70", is refused by the count
        // of parts.
        options->isothermMode = mode == "above" ? Isotherm::Mode::Above : Isotherm::Mode::Below;
        return parts.size() == 2 && readTemperature(parts.at(1), &options->isothermLow)
            && readTemperature(parts.at(1), &options->isothermHigh);
    }
    // The mode is set before the word is checked, so an unknown one such as "over:5" leaves
    // options changed and returns false. parse() then ends with a usage error, and the options are
    // not used.
    options->isothermMode = Isotherm::Mode::Between;
    return mode == "between" && parts.size() == 3
        && readTemperature(parts.at(1), &options->isothermLow)
        && readTemperature(parts.at(2), &options->isothermHigh);
}

// Fixed text added after Qt's own option list. Its numbers and rules, such as the 20 C default,
// the exit codes and the handling of existing files, are written by hand, so a change to the
// behaviour has to be made here too. It is never passed through arg(), so a "%1" put in here would
// be shown as it stands.
const char* const moreHelp = R"(
Outputs:
  For every shot, the files asked for, named after the shot with a new suffix:
  NAME.csv   one line per picture row (240 lines of 320 values for a 320 x 240
             shot), values separated by commas, a dot as decimal separator,
             exactly --decimals digits, rounded correctly from the decoded
             temperature (an exact tie goes to the even digit). A temperature
             that is not a number (a shot with a broken calibration) is written
             as nan, inf or -inf.
  NAME.png   the picture in the camera's palette, as the camera shows it, or in
             the palette of --palette; with --isotherm, the pixels of the
             isotherm in its colour.
  NAME.json  file name, size and date, model code and name, picture size,
             emissivity, the shot's unit, centre, high and low temperature in
             Celsius and Fahrenheit, the three marked points, and the minimum,
             maximum and mean of the temperature matrix in both units (over the
             finite values; nonFinitePixels counts the others). When Kelvo keeps
             annotations for the shot, "annotations" holds the remark and every
             shape with its kind, name, place and high, low and average in both
             units.
  NAME.pdf   the photo report of the shot as Kelvo prints it: page 1 with the
             shot's information, the remark, the picture and its colour scale,
             then the table of the shapes. What Kelvo keeps for the shot is
             used: shapes and their names, remark, display range, palette,
             isotherm, the reference of the ΔT column and the findings. Remarks
             and tables run onto as many pages as they need. Texts are in the
             language of --language.

Naming:
  Outputs keep the shot's path below the folder given on the command line, so
  card/DCIM/100/IR_0001.bmp given as the folder "card" becomes
  OUTDIR/DCIM/100/IR_0001.csv. A shot file given by itself is written as
  OUTDIR/IR_0001.csv. Two shots that would get the same output name are both
  reported as failed and neither is written. An output file that already
  exists, or a link in its place, is kept and counted as skipped unless --force
  is given, which replaces the file or the link itself. Links are never written
  through: nothing is created outside OUTDIR. Files are written completely or
  not at all; a failed write leaves the file that was there before.

Emissivity and reflected temperature:
  The camera computes each temperature with the emissivity it was set to (stored
  in the shot) and a reflected temperature it assumed (--camera-reflected, 20 C
  unless given). A shot is read as a surface of another emissivity E reflecting
  T_r (--emissivity, --reflected, else what Kelvo keeps for the shot) with, in
  kelvin,
    T = [(e_c T_c^4 + (1 - e_c) T_rc^4 - (1 - E) T_r^4) / E]^(1/4).
  The options apply to every shot; a shape for which Kelvo keeps values of its
  own keeps them. Every output follows: CSV, PNG isotherm, JSON (which records
  the values used under "correction"), reports and summary. A pixel whose
  bracket is zero or less has no temperature: an empty field in the CSV, left
  out of the statistics and counted in the JSON's noTemperaturePixels.

Card summary (--summary FILE):
  One CSV file for all shots given, a header line and one row per shot: path,
  date, model, emissivity, unit (C or F: --unit, else the shot's own), the
  shot's centre, high and low reading, the minimum, maximum and mean of the
  temperature matrix, the hottest and the coldest pixel (x, y; the first in row
  order on ties), the number of shapes kept for the shot by Kelvo, and a
  status: "ok" or the reason the shot failed. Temperatures have --decimals
  digits. --summary works with or without -o; an existing FILE is kept unless
  --force is given. With FILE "-" the rows go to standard output and the closing
  line to standard error; "-" is taken by no other option or path.

Photo report of all shots (--report FILE):
  One document with the report of every shot given, in the order of the other
  outputs: a cover page with the inspection details and a summary of the
  findings, then each shot on a new page; every page has a header (company,
  report number) and a footer (page N of M). FILE ending in .odt is written as
  an editable OpenDocument text, any other as PDF. Shots that cannot be read are
  left out and counted as failed. Works with or without -o; an existing FILE (or
  a link in its place) is kept unless --force is given.

Inspection details (--details FILE):
  A JSON object with the texts "company", "inspector", "customer", "site",
  "conditions", "reportNumber", "date", "logo" (the path of a picture) and the
  number "ambient" (the ambient air temperature in degrees Celsius); every key
  may be left out. An unknown key or a value of the wrong type stops the run
  (exit 2). Without it, the details kept in Kelvo's "Report details" are used.

Summary:
  At the end one line counts the shots found, the files written, the files
  skipped and the failures: shots that could not be exported, paths that are
  not shots or folders, folders that cannot be read and entries named like
  shots that are not regular files. A progress bar (done/total, shots per
  second) is shown while working when standard error is a terminal. With -q
  only the problems are printed.

Spellings:
  Options spelt "colour" are also taken spelt "color" (--isotherm-color).

Exit codes:
  0  every shot was exported (or skipped because its files already exist)
  1  some shots failed: each is reported on standard error with its path and
     the reason; or PNG or PDF output was asked for and the picture module
     kelvo-export-pictures.so beside the program is missing or broken (nothing
     is written then)
  2  the command line is wrong

Examples:
  kelvo-export --csv --png --json /media/card -o ~/shots
  kelvo-export --csv --unit F --decimals 2 IR_0001.bmp IR_0002.bmp -o out
  kelvo-export --png --scale 3 --force /media/card/DCIM -o pictures
  kelvo-export --png --palette rainbow --isotherm above:60 --unit C card -o hot
  kelvo-export --summary card.csv --unit C /media/card
  kelvo-export --summary - /media/card | head -n 5
  kelvo-export --csv --emissivity 0.8 --reflected 35 --unit C card -o corrected
  kelvo-export --pdf /media/card -o reports
  kelvo-export --report inspection.pdf card/IR_0001.bmp card/IR_0007.bmp
)";
}

bool ExportOptions::writesToStandardOutput() const
{
    // Looks at the summary alone, as no other option may be "-". ExportCommand::run() uses the
    // answer to send the closing line to the error stream, away from the CSV rows.
    return StandardOutput::isNamed(summaryFile);
}

ExportCommandLine::Result ExportCommandLine::parse(const QStringList& arguments)
{
    Parser p;
    Result result;
    // Marks the shared result as refused and returns a copy, so each check can end parse() in a
    // single statement.
    auto fail = [&result](const QString& error) {
        result.action = Action::UsageError;
        result.error = error;
        return result;
    };

    // QCommandLineParser::parse() only reports a mistake, where process() would print it and end
    // the program itself.
    if (!p.parser.parse(withBritishSpellings(arguments)))
        return fail(p.parser.errorText());
    // Asked before the values are checked, so "--help --scale 0" still shows the help. An unknown
    // option beside --help has already failed above.
    if (p.parser.isSet(p.help)) {
        result.action = Action::ShowHelp;
        return result;
    }
    if (p.parser.isSet(p.version)) {
        result.action = Action::ShowVersion;
        return result;
    }

    // A value given twice leaves the user's intent open: which folder, which unit?
    for (const QCommandLineOption* option :
        { &p.output, &p.summary, &p.report, &p.unit, &p.decimals, &p.scale, &p.jobs, &p.palette,
            &p.isotherm, &p.isothermColour, &p.emissivity, &p.reflected, &p.cameraReflected, &p.language,
            &p.details }) {
        // Switches such as --csv are not in the list, since giving one twice changes nothing.
        if (p.parser.values(*option).size() > 1) {
            QStringList names;
            for (const QString& name : option->names())
                names.append((name.size() == 1 ? "-" : "--") + name);
            // Names the option in all its forms, for example "-o/--output is given more than
            // once".
            return fail(QString("%1 is given more than once").arg(names.join('/')));
        }
    }

    // Must run before the values are stored, or "-o -" would be taken for a folder named "-".
    const QString standardOutputProblem = standardOutputError(p);
    if (!standardOutputProblem.isEmpty())
        return fail(standardOutputProblem);

    // A reference into result, so whatever is filled in below is what the caller receives.
    ExportOptions& options = result.options;
    options.inputs = p.parser.positionalArguments();
    // value() gives an empty string for an option that was not given, so emptiness alone does not
    // tell a missing option from an empty value.
    options.outputDir = p.parser.value(p.output);
    options.csv = p.parser.isSet(p.csv);
    options.png = p.parser.isSet(p.png);
    options.json = p.parser.isSet(p.json);
    options.summaryFile = p.parser.value(p.summary);
    options.pdf = p.parser.isSet(p.pdf);
    options.reportFile = p.parser.value(p.report);
    options.force = p.parser.isSet(p.force);
    options.quiet = p.parser.isSet(p.quiet);

    if (options.inputs.isEmpty())
        return fail("no shot file or folder given");
    // Includes PDF, because the report of each shot is written into the output folder as well.
    // This is wider than the perShot in ExportCommand::run().
    const bool perShot = options.csv || options.png || options.json || options.pdf;
    // Stands before the "nothing to write" check, so that --summary "" alone is told what is wrong
    // with it and not that no output was chosen.
    if (p.parser.isSet(p.summary) && options.summaryFile.isEmpty())
        return fail("--summary needs a file name");
    if (p.parser.isSet(p.report) && options.reportFile.isEmpty())
        return fail("--report needs a file name");
    if (!perShot && options.summaryFile.isEmpty() && options.reportFile.isEmpty())
        return fail("nothing to write: choose --csv, --png, --json, --pdf, --summary, --report or "
                    "several of them");
    // Only files per shot need the folder; a summary or a common report carries its own path.
    if (perShot && options.outputDir.isEmpty())
        return fail("no output folder given (-o OUTDIR)");
    if (p.parser.isSet(p.unit)) {
        // Blanks and lower case are accepted, so " f" means Fahrenheit, while the error message
        // quotes the text as typed. This has to come before --reflected and --camera-reflected,
        // which are read in options.unit.
        const QString unit = p.parser.value(p.unit).trimmed().toUpper();
        if (unit == "C")
            options.unit = ExportOptions::Unit::Celsius;
        else if (unit == "F")
            options.unit = ExportOptions::Unit::Fahrenheit;
        else
            return fail(QString("--unit must be C or F, not \"%1\"").arg(p.parser.value(p.unit)));
    }
    // readInt() writes straight into options. When the option is missing it is not called, and the
    // default of ExportOptions stays.
    if (p.parser.isSet(p.decimals)
        && !readInt(p.parser.value(p.decimals), 0, FixedPoint::maxDecimals, &options.decimals))
        return fail(
            QString("--decimals must be a whole number from 0 to %1").arg(FixedPoint::maxDecimals));
    if (p.parser.isSet(p.scale) && !readInt(p.parser.value(p.scale), 1, maxScale, &options.scale))
        return fail(QString("--scale must be a whole number from 1 to %1").arg(maxScale));
    // Refused rather than ignored, so that nobody waits for a coloured picture from a run that
    // writes no PNG.
    for (const QCommandLineOption* option : { &p.palette, &p.isotherm, &p.isothermColour }) {
        if (p.parser.isSet(*option) && !options.png)
            return fail(
                QString("--%1 colours the PNG: it needs --png").arg(option->names().first()));
    }
    if (p.parser.isSet(p.palette)) {
        const QString asked = p.parser.value(p.palette).trimmed();
        const QStringList names = Palettes::names();
        // Case does not matter in what the user types, but the name stored is the one from the
        // list, so later comparisons see one spelling.
        const auto known = std::find_if(names.begin(), names.end(), [&asked](const QString& name) {
            return name.compare(asked, Qt::CaseInsensitive) == 0;
        });
        if (known == names.end())
            return fail(QString("--palette must be one of %1, not \"%2\"")
                            .arg(names.join(", "), p.parser.value(p.palette)));
        // The camera's palette is the picture as written without the option.
        if (*known != Palettes::defaultName())
            options.palette = *known;
    }
    // The limits stay in the unit they were typed in, and no check against absolute zero is made
    // here.
    if (p.parser.isSet(p.isotherm) && !readIsotherm(p.parser.value(p.isotherm), &options))
        return fail(QString("--isotherm must be above:T, below:T or between:T1:T2 with "
                            "temperatures like 36.6 or -5, not \"%1\"")
                        .arg(p.parser.value(p.isotherm)));
    if (p.parser.isSet(p.isothermColour)) {
        // A colour without a range would colour nothing, so it is refused like the other options
        // that depend on one another.
        if (!p.parser.isSet(p.isotherm))
            return fail("--isotherm-colour needs --isotherm");
        // Read by the picture module, which knows the colour names (see readColour).
        options.isothermColourName = p.parser.value(p.isothermColour);
    }
    if (p.parser.isSet(p.emissivity)) {
        double value = 0.0;
        // readTemperature() serves here as a plain reader of finite numbers with a decimal dot;
        // the range is checked separately.
        if (!readTemperature(p.parser.value(p.emissivity), &value)
            || !kelvo::isValidEmissivity(value))
            return fail(QString("--emissivity must be a number from %1 to %2, not \"%3\"")
                            .arg(kelvo::minEmissivity, 0, 'f', 2)
                            .arg(kelvo::maxEmissivity, 0, 'f', 2)
                            .arg(p.parser.value(p.emissivity)));
        options.emissivity = value;
    }
    // Both options follow the same rules and differ only in where the result is stored.
    for (const QCommandLineOption* option : { &p.reflected, &p.cameraReflected }) {
        if (!p.parser.isSet(*option))
            continue;
        double celsius = 0.0;
        // The unit in options is final by now: with --unit F, "--reflected 95" is stored as 35
        // Celsius.
        if (!readAbsoluteTemperature(p.parser.value(*option), options.unit, &celsius))
            return fail(QString("--%1 must be a temperature at or above absolute zero, in the "
                                "unit of --unit or followed by C or F, not \"%2\"")
                            .arg(option->names().first(), p.parser.value(*option)));
        // The loop runs over addresses of the parser's members, so comparing pointers tells which
        // option this is.
        if (option == &p.reflected)
            options.reflectedCelsius = celsius;
        else
            options.cameraReflectedCelsius = celsius;
    }
    // Either kind of report will do, one per shot or one for all of them.
    const bool reports = options.pdf || !options.reportFile.isEmpty();
    for (const QCommandLineOption* option : { &p.language, &p.details }) {
        if (p.parser.isSet(*option) && !reports)
            return fail(QString("--%1 is for the reports: it needs --pdf or --report")
                            .arg(option->names().first()));
    }
    if (p.parser.isSet(p.language)) {
        // An empty code is the sign of an unknown language. Without the option, options.language
        // is not touched.
        options.language = LanguageCode::ofCommandLine(p.parser.value(p.language).trimmed());
        if (options.language.isEmpty())
            return fail(
                QString("--language must be en or de, not \"%1\"").arg(p.parser.value(p.language)));
    }
    if (p.parser.isSet(p.details)) {
        const QString path = p.parser.value(p.details);
        // Read while parsing, so a missing or faulty details file ends the run as a usage error
        // before any output is begun.
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return fail(QString("--details: cannot read %1: %2").arg(path, file.errorString()));
        QString error;
        ReportDetails details;
        // Filled into a local object first; options.details is set only after the whole file has
        // been accepted.
        if (!ReportDetails::fromStrictJson(file.readAll(), &details, &error))
            return fail(QString("--details: %1: %2").arg(path, error));
        // A logo named by a relative path lies beside the details file.
        if (!details.logo.isEmpty())
            details.logo = QFileInfo(path).absoluteDir().absoluteFilePath(details.logo);
        // A logo path is absolute by now and does not depend on the working folder. With the
        // details in /job/d.json, "logo.png" has become /job/logo.png, while /pics/a.png stayed as
        // it was.
        options.details = details;
    }
    // The same maxJobs is what ExportCommand::run() passes to threadCount() for planning.
    if (p.parser.isSet(p.jobs) && !readInt(p.parser.value(p.jobs), 1, maxJobs, &options.jobs))
        return fail(QString("--jobs must be a whole number from 1 to %1").arg(maxJobs));

    // Set only after the last check, so Action::Run means that the options have passed all of
    // them. The colour's name is still to be read by readColour().
    result.action = Action::Run;
    return result;
}

// A quick look at the raw arguments that needs neither the parser nor an application object. It
// compares words and checks nothing, so it is true even for a command line that parse() will
// refuse, such as "--pdf" without a path.
bool ExportCommandLine::asksForReports(int argc, char** argv)
{
    // Starts at 1 because argv[0] is the program's name.
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        // What follows is paths, so a file named "--pdf" does not count.
        if (argument == "--")
            break;
        // --report takes a value, which may be the next argument or follow "=", so both forms are
        // looked for. --pdf takes none.
        if (argument == "--pdf" || argument == "--report" || argument.startsWith("--report="))
            return true;
    }
    return false;
}

// The second half of reading --isotherm-colour, to be called after parse() and before
// options.isothermColour is used. The caller supplies the function that knows the names, so this
// code does not depend on the picture module.
bool ExportCommandLine::readColour(ExportOptions* options, QString* error,
    const std::function<bool(const QString& text, QRgb* colour)>& readColourName)
{
    // Without a name there is nothing to read: the function is not called, the colour keeps its
    // value and the answer is true. *error is set only when false is returned.
    if (options->isothermColourName.isEmpty()
        || readColourName(options->isothermColourName.trimmed(), &options->isothermColour))
        return true;
    *error = QString("--isotherm-colour must be #RRGGBB or a colour name, not \"%1\"")
                 .arg(options->isothermColourName);
    return false;
}

QString ExportCommandLine::helpText()
{
    // Only the option table is needed, so nothing is parsed here.
    Parser p;
    // The usage line names the program as it is called, not by the path it was started with.
    QString text = p.parser.helpText();
    // The position of the first newline is also the length of the first line, so exactly the usage
    // line is replaced and its newline stays.
    text.replace(0, text.indexOf(QLatin1Char('\n')),
        QStringLiteral("Usage: kelvo-export [options] PATH..."));
    // The literal holds characters beyond ASCII, such as the delta of "ΔT", so it has to be
    // decoded as UTF-8.
    return text + QString::fromUtf8(moreHelp);
}
