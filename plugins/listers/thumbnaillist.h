#pragma once

#include "iimagelister.h"

#include <QHash>
#include <QIcon>
#include <QListWidget>
#include <QVector>

// The thumbnail list: one item per shot of the collection, in the collection's order (or in an
// order given to it, arrangeLike()), laid out as a grid of pictures with the file name under each.
// The items arrive with a placeholder picture; the program gives each its thumbnail later (role
// HasPicture).
class ThumbnailList : public QListWidget, public IImageLister
{
    Q_OBJECT
    Q_INTERFACES(IImageLister)

public:
    // The largest picture a cell holds; thumbnails are scaled to fit it.
    static constexpr int pictureWidth = 144;
    static constexpr int pictureHeight = 192;

    explicit ThumbnailList(QWidget* parent = nullptr);

    QObject* object() override { return this; }
    void setCollection(IShotStore* files) override;
    // Makes the file's item current; reports no row change when it already is.
    void selectImageFile(IImageFile* file) override;

    // The item of a file of the current fill, or null.
    QListWidgetItem* itemOf(IImageFile* file) const;
    // Puts the items in the order of files (the detail table's rows); items of files not named
    // there keep their order after the others. The items themselves, with their pictures and
    // the selection, move.
    void arrangeLike(const QVector<IImageFile*>& files);
    // The picture an item shows until it gets its thumbnail.
    QIcon placeholderIcon() const { return m_placeholder; }

protected:
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
        const QVector<int>& roles = QVector<int>()) override;
    void changeEvent(QEvent* event) override;

private:
    void updateGrid();
    void indexRows();
    static QIcon makePlaceholderIcon();

    QIcon m_placeholder;
    QHash<IImageFile*, int> m_rowOfFile;
};
