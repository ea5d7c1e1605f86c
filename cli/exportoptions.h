#pragma once

#include "isotherm.h"
#include "reportdetails.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// What one run of kelvo-export is asked to do.
struct ExportOptions
{
    // The unit of the CSV values.
    enum class Unit {
        ShotUnit, // the unit stored in each shot
        Celsius,
        Fahrenheit,
    };

    QStringList inputs; // shot files and folders, as given
    QString outputDir;
    bool csv = false;
    bool png = false;
    bool json = false;
    QString summaryFile; // one CSV row per shot (--summary); empty for none
    bool pdf = false; // the photo report of each shot (NAME.pdf)
    QString reportFile; // one photo report of all shots (--report); empty for none
    QString language; // the reports' language code (--language); empty: Kelvo's, else English
    std::optional<ReportDetails> details; // --details; none: the user's kept details
    Unit unit = Unit::ShotUnit;
    int decimals = 1;
    int scale = 1;
    QString palette; // the PNG's palette (--palette), a name of Palettes::names()
    // The isotherm painted into the PNG (--isotherm), in the CSV's unit; Off for none.
    Isotherm::Mode isothermMode = Isotherm::Mode::Off;
    double isothermLow = 0.0;
    double isothermHigh = 0.0;
    QRgb isothermColour = Isotherm::defaultColour();
    QString isothermColourName; // --isotherm-colour as given, until readColour() reads it
    // The surface every shot is read as (--emissivity, --reflected in Celsius), over what Kelvo
    // keeps for the shot and the shot's own emissivity; none to keep those.
    std::optional<double> emissivity;
    std::optional<double> reflectedCelsius;
    // The reflected temperature the camera assumed (--camera-reflected), in Celsius; none for
    // kelvo::defaultCameraReflectedCelsius.
    std::optional<double> cameraReflectedCelsius;

    // Whether any of the three was given: the JSON then records the values used.
    bool asksForSurface() const { return emissivity || reflectedCelsius || cameraReflectedCelsius; }
    int jobs = 0; // worker threads; 0 means one per core
    bool force = false;
    bool quiet = false; // problems only: no progress bar, notes or closing line

    // Whether an output goes to standard output ("-"), which then carries nothing else.
    bool writesToStandardOutput() const;
};

// Reads the command line of kelvo-export.
class ExportCommandLine
{
public:
    enum class Action {
        Run,
        ShowHelp,
        ShowVersion,
        UsageError,
    };

    struct Result
    {
        Action action = Action::UsageError;
        ExportOptions options;
        QString error; // for UsageError: what is wrong, one line
    };

    static constexpr int maxScale = 16;
    static constexpr int maxJobs = 256;

    // arguments includes the program name first, as QCoreApplication::arguments() gives it.
    static Result parse(const QStringList& arguments);
    // Whether the command line asks for a report (--pdf or --report), read before the
    // application object is made: reports need the GUI one.
    static bool asksForReports(int argc, char** argv);
    // Reads the colour of --isotherm-colour into isothermColour with readColourName, which
    // knows the colour names (Qt Gui's, so the picture module's); false with the usage error
    // when it is none.
    static bool readColour(ExportOptions* options, QString* error,
        const std::function<bool(const QString& text, QRgb* colour)>& readColourName);
    // The full text of --help.
    static QString helpText();
};
