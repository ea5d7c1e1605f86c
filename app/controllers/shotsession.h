#pragma once

#include "annotationstore.h"
#include "keptview.h"
#include "reportinput.h"

#include <QJsonObject>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QString>

class IImageFile;
class IImagePlate;
class IImagePlate2;
class IImageViewer;
class IImageViewer2;
class RangeEditor;
class SelModel;

// The shown shot: the file the viewer shows, the key of its kept work (shapes, remark, display
// range, view settings), bringing that work back when the shot opens and keeping it when the
// shot is left, and what a report of the shot holds. It drives the viewer and the plate and
// follows what they report; the window only shows what it tells.
class ShotSession : public QObject
{
    Q_OBJECT

public:
    // The bound parts the shown shot lives in; none may be null.
    struct Parts
    {
        IImageViewer* viewer = nullptr;
        IImageViewer2* viewer2 = nullptr;
        IImagePlate* plate = nullptr;
        IImagePlate2* plate2 = nullptr;
        SelModel* measurements = nullptr;
    };

    ShotSession(const Parts& parts, const QString& annotationFolder, QObject* parent = nullptr);

    // The shot the viewer shows (as the viewer last reported it), or null.
    IImageFile* currentFile() const { return m_currentFile; }
    QString annotationFolder() const { return m_annotationStore.folder(); }
    // The display range the plate last reported, in levels; the whole range for a new shot.
    int rangeMin() const { return m_rangeMin; }
    int rangeMax() const { return m_rangeMax; }
    // The remark typed on the shown shot.
    QString remark() const { return m_remark; }
    void setRemark(const QString& remark) { m_remark = remark; }

    // The typed and kept range: told the plate's ranges, asked for the range kept over shots.
    void setRangeEditor(RangeEditor* editor);

    // Shows file (loaded already) with its kept work, after keeping the work on the shot shown
    // before.
    void open(IImageFile* file);
    // Keeps the shown shot's work and shows no shot.
    void close();
    // Keeps what the user changed on the shown shot since it opened (nothing is written for a
    // shot only looked at); a failure is told by message().
    bool save();

    // While one lives, shots are only shown (as a report walks them): leaving one keeps nothing
    // of it, so the palette and isotherm shown for the walk never land in a shot's kept work.
    class ShowingOnly
    {
    public:
        explicit ShowingOnly(ShotSession* session);
        ~ShowingOnly();
        ShowingOnly(const ShowingOnly&) = delete;
        ShowingOnly& operator=(const ShowingOnly&) = delete;

    private:
        ShotSession* const m_session;
        const bool m_wasShowingOnly;
    };

    // What is kept of the shown shot now.
    ShotAnnotations shownAnnotations() const;
    // The palette, isotherm and ΔT reference shown now.
    KeptView shownView() const;
    // Brings back a kept view (shapeOfRecord: the shown shape of each kept one, null where one
    // was left out).
    void restoreView(const KeptView& view, const QList<QObject*>& shapeOfRecord);

    // Whether the shown shot's kept file can be written, and if not why.
    enum class KeptFile {
        Writable, // kept as the user works (or nothing shown)
        Damaged, // a file that cannot be read stands in its place: left alone
        Newer, // written by a later version: left alone
        Unkeyed, // the shot's key could not be made
    };
    KeptFile keptFile() const { return m_keptFile; }
    // The kept file of the shown shot (whether or not one exists); empty while none is shown.
    QString keptFilePath() const;
    // Sets a damaged kept file aside (as NAME.damaged) and keeps the shown shot's work from now
    // on; false with a message when it cannot be moved.
    bool startOver();

    // The report of the shown shot as the window shows it, in the language of the settings.
    ReportInput reportInput(
        const QString& language, std::optional<double> ambientC = std::nullopt) const;

public slots:
    // The viewer reports the file it shows; false when that changes nothing (no file while it
    // had none), and the window's panels keep their state.
    bool followViewerFile(IImageFile* file);
    // The plate reports the range it shows.
    void followPlateRange(int minV, int maxV);

signals:
    // A text for the status bar: what could not be kept or brought back.
    void message(const QString& text);
    // The remark kept with a shot that has just opened (empty when none).
    void remarkRestored(const QString& remark);
    // The kept shapes are shown and listed.
    void shapesRestored();
    // A kept palette to show, as if chosen in the settings.
    void paletteRestored(const QString& name);
    // The shown shot's kept file became writable or not (reason: why it is left alone).
    void keptFileChanged(ShotSession::KeptFile state, const QString& reason);

private:
    void restore(IImageFile* file);
    void restoreShapes(const ShotAnnotations& kept);
    void setKeptFile(KeptFile state, const QString& reason);
    void applyKeptRange();

    IImageViewer* const m_viewer;
    IImageViewer2* const m_viewer2;
    IImagePlate* const m_plate;
    IImagePlate2* const m_plate2;
    SelModel* const m_measurements;
    QPointer<RangeEditor> m_rangeEditor;
    AnnotationStore m_annotationStore;
    QLocale m_locale;

    IImageFile* m_currentFile = nullptr;
    QString m_remark;
    // Where the shown shot's work is kept (empty while nothing is shown), and whether it may be
    // written (not over a file of a later format).
    QString m_shownKey;
    QString m_shownName;
    KeptFile m_keptFile = KeptFile::Writable;
    // The shown shot's work as read: its "view" and what a later version added are written
    // back with what is shown.
    ShotAnnotations m_kept;
    // The shown shot's work as it opened or was last kept: only a change from it is written.
    ShotAnnotations m_keptAnnotations;
    bool m_showingOnly = false;
    int m_rangeMin = 0;
    int m_rangeMax = 255;
    // The shown shot's own range, which its work keeps: the one it opened with, or one the user
    // chose on it while no range was kept.
    bool m_openingShot = false;
    int m_shotRangeMin = 0;
    int m_shotRangeMax = 255;
};
