#include "shotsession.h"

#include "rangeeditor.h"
#include "reportscale.h"
#include "selmodel.h"

#include "iimagefile.h"
#include "iimageplate.h"
#include "iimageviewer.h"

#include <QCoreApplication>

ShotSession::ShotSession(const Parts& parts, const QString& annotationFolder, QObject* parent)
    : QObject(parent)
    , m_viewer(parts.viewer)
    , m_viewer2(parts.viewer2)
    , m_plate(parts.plate)
    , m_plate2(parts.plate2)
    , m_measurements(parts.measurements)
    , m_annotationStore(annotationFolder)
{
}

void ShotSession::setRangeEditor(RangeEditor* editor)
{
    m_rangeEditor = editor;
    // The plate reports the range back, which the viewer, the fields and the session follow.
    connect(m_rangeEditor, &RangeEditor::rangeTyped, this,
        [this](int minV, int maxV) { m_plate2->showRange(minV, maxV); });
}

void ShotSession::open(IImageFile* file)
{
    save();
    // The table lets go of the old shot's shapes before the viewer frees them.
    m_measurements->clear();
    m_rangeMin = 0; // a new shot starts with the whole range
    m_rangeMax = 255;
    m_openingShot = true;
    m_viewer->setImageFile(file);
    m_plate->setImageFile(file);
    restore(file);
    m_shotRangeMin = m_rangeMin;
    m_shotRangeMax = m_rangeMax;
    applyKeptRange();
    m_openingShot = false;
    m_keptAnnotations = shownAnnotations();
}

void ShotSession::close()
{
    save(); // kept under the shot's content, so even with the card gone
    // The measurement table is emptied before the viewer drops its shapes with its file, so no
    // row outlives its shape.
    m_measurements->clear();
    m_viewer->setImageFile(nullptr);
    m_plate->setImageFile(nullptr);
    m_shownKey.clear();
    setKeptFile(KeptFile::Writable, QString());
}

bool ShotSession::save()
{
    if (m_showingOnly || !m_currentFile || m_shownKey.isEmpty()
        || m_keptFile != KeptFile::Writable)
        return true;
    const ShotAnnotations shown = shownAnnotations();
    if (shown == m_keptAnnotations)
        return true;
    QString error;
    if (m_annotationStore.save(m_shownKey, shown, m_shownName, &error)) {
        m_keptAnnotations = shown;
        return true;
    }
    emit message(
        QCoreApplication::translate("Widget", "The annotations of %1 could not be saved: %2")
            .arg(m_shownName, error));
    return false;
}

ShotSession::ShowingOnly::ShowingOnly(ShotSession* session)
    : m_session(session)
    , m_wasShowingOnly(session->m_showingOnly)
{
    m_session->m_showingOnly = true;
}

ShotSession::ShowingOnly::~ShowingOnly()
{
    m_session->m_showingOnly = m_wasShowingOnly;
}

ShotAnnotations ShotSession::shownAnnotations() const
{
    ShotAnnotations annotations;
    annotations.shapes = m_viewer2->shapeRecords();
    annotations.nameCounter = m_measurements->nameCounter();
    annotations.remark = m_remark;
    // The shot's own range: a kept range shown over it belongs to no shot.
    annotations.rangeMin = m_shotRangeMin;
    annotations.rangeMax = m_shotRangeMax;
    annotations.keepOthersOf(m_kept);
    // Palette and isotherm are the viewer's for every shot: they alone make no file, but a
    // shot whose work is kept keeps them too, with the reference of its ΔT column.
    if (!annotations.isEmpty()) {
        annotations.view = m_kept.view;
        shownView().writeInto(&annotations.view);
    }
    annotations.findings = m_kept.findings;
        return annotations;
}

KeptView ShotSession::shownView() const
{
    KeptView view;
    view.palette = m_viewer2->paletteName();
    view.setIsotherm(m_viewer2->isothermRecord());
    view.reference = m_viewer->shapes().indexOf(const_cast<QObject*>(m_measurements->reference()));
    return view;
}

void ShotSession::restoreView(const KeptView& view, const QList<QObject*>& shapeOfRecord)
{
    // As if chosen in the settings: the viewer, the plate and the palette box follow.
    if (!view.palette.isEmpty())
        emit paletteRestored(view.palette);
    if (const std::optional<IsothermRecord> isotherm = view.isotherm())
        m_viewer2->setIsothermRecord(*isotherm);
    if (view.reference >= 0 && view.reference < shapeOfRecord.size())
        m_measurements->setReference(shapeOfRecord.at(view.reference));
}

QString ShotSession::keptFilePath() const
{
    return m_shownKey.isEmpty() ? QString() : m_annotationStore.pathOf(m_shownKey);
}

void ShotSession::setKeptFile(KeptFile state, const QString& reason)
{
    m_keptFile = state;
    emit keptFileChanged(state, reason);
}

bool ShotSession::startOver()
{
    if (m_keptFile != KeptFile::Damaged || m_shownKey.isEmpty())
        return false;
    QString movedTo;
    QString error;
    if (!m_annotationStore.setAside(m_shownKey, &movedTo, &error)) {
        emit message(
            QCoreApplication::translate("Widget", "The kept file of %1 could not be set aside: %2")
                .arg(m_shownName, error));
        return false;
    }
    m_kept = ShotAnnotations();
    setKeptFile(KeptFile::Writable, QString());
    emit message(QCoreApplication::translate(
        "Widget", "The old kept file of %1 is now %2; the work on the shot is kept again.")
                     .arg(m_shownName, movedTo));
    return true;
}

void ShotSession::restore(IImageFile* file)
{
    m_shownName = file->fileInfo().fileName();
    // Keyed by the bytes shown, as they were read: the file is not read again, so a pipe or
    // another shot put in its place meanwhile neither stalls the window nor takes its work.
    const QByteArray& shown = file->data()->fileBytes;
    const QString error = QStringLiteral("the shot's bytes are not at hand");
    m_shownKey = shown.isEmpty() ? QString() : AnnotationStore::keyOf(shown);
    const AnnotationStore::Loaded loaded
        = m_shownKey.isEmpty() ? AnnotationStore::Loaded() : m_annotationStore.load(m_shownKey);
    const bool ok = loaded.status == AnnotationStore::Loaded::Ok;
    m_kept = ok ? loaded.annotations : ShotAnnotations();
    // A remark belongs to its shot: one shot's remark never prints in another's report.
    m_remark = ok ? loaded.annotations.remark : QString();
    emit remarkRestored(m_remark);

    switch (loaded.status) {
    case AnnotationStore::Loaded::None:
        if (m_shownKey.isEmpty()) {
            setKeptFile(KeptFile::Unkeyed, error);
            emit message(
                QCoreApplication::translate("Widget", "The annotations of %1 cannot be kept: %2")
                    .arg(m_shownName, error));
        } else {
            setKeptFile(KeptFile::Writable, QString());
        }
        return;
    case AnnotationStore::Loaded::Damaged:
        // Shown without its work, and nothing done on it is kept: the file may still hold
        // what the user wrote, so it is never overwritten.
        setKeptFile(KeptFile::Damaged, loaded.reason);
        emit message(QCoreApplication::translate("Widget",
            "The annotations of %1 could not be read (%2); the shot is shown read-only and "
            "the file is left unchanged.")
                         .arg(m_shownName, loaded.reason));
        return;
    case AnnotationStore::Loaded::Newer:
        setKeptFile(KeptFile::Newer, loaded.reason);
        emit message(QCoreApplication::translate("Widget",
            "The annotations of %1 were saved by a newer version of "
            "Kelvo; they are left unchanged and not shown.")
                         .arg(m_shownName));
        return;
    case AnnotationStore::Loaded::Ok:
        setKeptFile(KeptFile::Writable, QString());
        break;
    }
    restoreShapes(loaded.annotations);
}

void ShotSession::restoreShapes(const ShotAnnotations& kept)
{
    // The plate reports the range back, which the viewer and the session follow.
    m_plate2->showRange(kept.rangeMin, kept.rangeMax);
    QList<QObject*> shapeOfRecord; // null for a kept shape left out
    m_measurements->setRestoring(true);
    for (const ShapeRecord& shape : kept.shapes)
        shapeOfRecord.append(m_viewer2->addShapeRecord(shape));
    m_measurements->setRestoring(false);
    const int skipped = shapeOfRecord.count(nullptr);
    m_measurements->setNameCounter(kept.nameCounter);
    restoreView(KeptView::read(kept.view), shapeOfRecord);
    m_measurements->refresh();
    emit shapesRestored();
    if (skipped > 0) {
        emit message(QCoreApplication::translate(
            "Widget", "%1 of the kept shapes of %2 do not fit the picture and are left out.")
                         .arg(skipped)
                         .arg(m_shownName));
    }
}

void ShotSession::applyKeptRange()
{
    if (!m_rangeEditor)
        return;
    const TypedRange::Levels kept = m_rangeEditor->keptLevels();
    if (kept.ok)
        m_plate2->showRange(kept.minV, kept.maxV);
}

ReportInput ShotSession::reportInput(const QString& language, std::optional<double> ambientC) const
{
    ReportInput input = ReportInput::fromShot(m_currentFile, m_locale, *m_measurements, m_remark);
    input.judge(*m_measurements, ShotFindings::read(m_kept.findings), ambientC);
    input.picture = m_viewer->viewPixmap().toImage();
    input.language = language;
    // The bar in the palette the picture is shown in and the isotherm's band, as the viewer
    // tells them; the isotherm's pixels are in the picture already.
    const IsothermBand shownBand = m_viewer2->isothermBand();
    std::optional<ReportScaleBand> band;
    if (shownBand.found)
        band = ReportScaleBand { shownBand.from, shownBand.to, m_viewer2->isothermRecord().colour };
    input.scale = shownColourScale(*m_currentFile->data(), m_rangeMin, m_rangeMax, input.unit,
        m_locale, m_viewer2->paletteTable(), band);
    return input;
}

bool ShotSession::followViewerFile(IImageFile* file)
{
    if (!file && !m_currentFile)
        return false;
    m_currentFile = file;
    if (m_rangeEditor)
        m_rangeEditor->setFile(file);
    return true;
}

void ShotSession::followPlateRange(int minV, int maxV)
{
    m_rangeMin = minV;
    m_rangeMax = maxV;
    m_viewer->setRange(minV, maxV);
    if (!m_rangeEditor)
        return;
    // While a shot opens, the range is its own or the kept one, not the user's new choice.
    m_rangeEditor->showRange(minV, maxV, !m_openingShot);
    if (!m_openingShot && !m_rangeEditor->keepsRange()) {
        m_shotRangeMin = minV;
        m_shotRangeMax = maxV;
    }
}
