// Annotations kept per shot: what the user added to a shot (shapes, remark, display range) is
// kept when the shot is left, exported or the program closes, and brought back when the shot
// opens again. A shot without kept annotations opens with no shapes and an empty remark.

#include "widget.h"
#include "ui_viewerpage.h"
#include "ui_widget.h"

#include "rangeeditor.h"
#include "keptview.h"
#include "selmodel.h"

#include <QStatusBar>
#include <QVariant>

namespace {

StoredShape storedShape(const QVariantMap& record)
{
    StoredShape shape;
    shape.kind = record.value(QStringLiteral("kind")).toInt();
    shape.a = record.value(QStringLiteral("a")).toPoint();
    shape.b = record.value(QStringLiteral("b")).toPoint();
    shape.radius = record.value(QStringLiteral("radius")).toInt();
    shape.name = record.value(QStringLiteral("name")).toString();
    return shape;
}

QVariantMap shapeRecord(const StoredShape& shape)
{
    return { { QStringLiteral("kind"), shape.kind }, { QStringLiteral("a"), shape.a },
        { QStringLiteral("b"), shape.b }, { QStringLiteral("radius"), shape.radius } };
}

} // namespace

ShotAnnotations Widget::shownAnnotations()
{
    ShotAnnotations annotations;
    QVariantList records;
    // A viewer that cannot hand out its shapes keeps none.
    QMetaObject::invokeMethod(m_viewerFrame, "shapeRecords", Q_RETURN_ARG(QVariantList, records));
    for (const QVariant& record : qAsConst(records))
        annotations.shapes.append(storedShape(record.toMap()));
    annotations.nameCounter = m_selModel->nameCounter();
    annotations.remark = viewerPage()->editRemarks->toPlainText();
    // The shot's own range: a kept range shown over it belongs to no shot.
    annotations.rangeMin = m_shotRangeMin;
    annotations.rangeMax = m_shotRangeMax;
    // Palette and isotherm are the viewer's for every shot: they alone make no file, but a
    // shot whose work is kept keeps them too, with the reference of its ΔT column.
    if (!annotations.isEmpty()) {
        annotations.view = m_shownView;
        shownView().writeInto(&annotations.view);
    }
    return annotations;
}

KeptView Widget::shownView()
{
    KeptView view;
    view.palette = m_viewerFrame->property("paletteName").toString();
    QVariantMap isotherm;
    if (QMetaObject::invokeMethod(
            m_viewerFrame, "isothermRecord", Q_RETURN_ARG(QVariantMap, isotherm))
        && !isotherm.isEmpty()) {
        view.isothermMode = isotherm.value(QStringLiteral("mode")).toInt();
        view.isothermLowC = isotherm.value(QStringLiteral("lowC")).toDouble();
        view.isothermHighC = isotherm.value(QStringLiteral("highC")).toDouble();
        const QColor colour = isotherm.value(QStringLiteral("colour")).value<QColor>();
        if (colour.isValid())
            view.isothermColour = colour.name();
    }
    view.reference = m_viewer->shapes().indexOf(const_cast<QObject*>(m_selModel->reference()));
    return view;
}

void Widget::restoreView(const KeptView& view, const QList<QObject*>& shapeOfRecord)
{
    // As if chosen in the settings: the viewer, the plate and the palette box follow.
    if (!view.palette.isEmpty())
        applyPalette(view.palette);
    if (view.isothermMode != KeptView::NoIsotherm) {
        QVariantMap isotherm { { QStringLiteral("mode"), view.isothermMode },
            { QStringLiteral("lowC"), view.isothermLowC },
            { QStringLiteral("highC"), view.isothermHighC } };
        if (QColor::isValidColor(view.isothermColour))
            isotherm.insert(QStringLiteral("colour"), QColor(view.isothermColour));
        QMetaObject::invokeMethod(m_viewerFrame, "setIsothermRecord", Q_ARG(QVariantMap, isotherm));
    }
    if (view.reference >= 0 && view.reference < shapeOfRecord.size())
        m_selModel->setReference(shapeOfRecord.at(view.reference));
}

bool Widget::saveShownAnnotations()
{
    if (!m_currentFile || m_shownKey.isEmpty() || !m_shownWritable)
        return true;
    QString error;
    if (m_annotationStore.save(m_shownKey, shownAnnotations(), m_shownName, &error))
        return true;
    statusBar()->showMessage(
        tr("The annotations of %1 could not be saved: %2").arg(m_shownName, error));
    return false;
}

void Widget::restoreAnnotations(IImageFile* file)
{
    m_shownName = file->fileInfo().fileName();
    QString error;
    m_shownKey = AnnotationStore::keyOfFile(file->fileInfo().absoluteFilePath(), &error);
    m_shownWritable = !m_shownKey.isEmpty();
    const AnnotationStore::Loaded loaded
        = m_shownKey.isEmpty() ? AnnotationStore::Loaded() : m_annotationStore.load(m_shownKey);
    m_shownView
        = loaded.status == AnnotationStore::Loaded::Ok ? loaded.annotations.view : QJsonObject();
    // A remark belongs to its shot: one shot's remark never prints in another's report.
    viewerPage()->editRemarks->setPlainText(
        loaded.status == AnnotationStore::Loaded::Ok ? loaded.annotations.remark : QString());

    switch (loaded.status) {
    case AnnotationStore::Loaded::None:
        if (m_shownKey.isEmpty()) {
            statusBar()->showMessage(
                tr("The annotations of %1 cannot be kept: %2").arg(m_shownName, error));
        }
        return;
    case AnnotationStore::Loaded::Damaged:
        statusBar()->showMessage(tr("The annotations of %1 could not be read and are ignored: %2")
                                     .arg(m_shownName, loaded.reason));
        return;
    case AnnotationStore::Loaded::Newer:
        m_shownWritable = false;
        statusBar()->showMessage(tr("The annotations of %1 were saved by a newer version of "
                                    "Kelvo; they are left unchanged and not shown.")
                                     .arg(m_shownName));
        return;
    case AnnotationStore::Loaded::Ok:
        break;
    }

    const ShotAnnotations& kept = loaded.annotations;
    // The plate reports the range back, which the viewer and the window follow.
    QMetaObject::invokeMethod(
        m_plateFrame, "showRange", Q_ARG(int, kept.rangeMin), Q_ARG(int, kept.rangeMax));
    int skipped = 0;
    QList<QObject*> shapeOfRecord; // null for a kept shape left out
    for (const StoredShape& shape : kept.shapes) {
        bool added = false;
        QMetaObject::invokeMethod(m_viewerFrame, "addShapeRecord", Q_RETURN_ARG(bool, added),
            Q_ARG(QVariantMap, shapeRecord(shape)));
        const QList<QObject*> shapes = m_viewer->shapes();
        if (added && !shapes.isEmpty()) {
            shapes.last()->setProperty("name", shape.name);
            shapeOfRecord.append(shapes.last());
        } else {
            ++skipped;
            shapeOfRecord.append(nullptr);
        }
    }
    m_selModel->setNameCounter(kept.nameCounter);
    restoreView(KeptView::read(kept.view), shapeOfRecord);
    m_selModel->refresh();
    viewerPage()->tblImageSels->clearSelection();
    if (skipped > 0) {
        statusBar()->showMessage(
            tr("%1 of the kept shapes of %2 do not fit the picture and are left out.")
                .arg(skipped)
                .arg(m_shownName));
    }
}
