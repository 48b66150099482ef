#pragma once

#include <QImage>
#include <QString>
#include <list>
#include <optional>
#include <unordered_map>

#include "thumbnails/ThumbnailCache.h"

// The thumbnails held in memory, within a byte budget: the least recently
// used go first; they are read again from the shared cache when wanted.
// Used on one thread (the GUI's).
class TThumbnailMemory {
public:
    static constexpr qint64 DefaultBudget = 64LL * 1024 * 1024;
    explicit TThumbnailMemory(qint64 budgetBytes = DefaultBudget);

    void Insert(const QString& path, TThumbSize size, const QImage& thumbnail);
    // The thumbnail, now the most recently used; none when not held.
    std::optional<QImage> Find(const QString& path, TThumbSize size);
    // Whether it is held, leaving the order of use as it is.
    bool Holds(const QString& path, TThumbSize size) const { return Index.count(KeyOf(path, size)) > 0; }
    // Drops both sizes of a file (it changed, was renamed or removed).
    void Forget(const QString& path);
    void Clear();

    qint64 Bytes() const { return Held; }
    // Whether a thumbnail fits beside those held without pushing any out.
    bool HasRoomFor(const QImage& thumbnail) const { return Held + thumbnail.sizeInBytes() <= Budget; }
    int Count() const { return int(Order.size()); }

private:
    struct TEntry {
        QString Key;
        QImage Image;
    };
    static QString KeyOf(const QString& path, TThumbSize size);
    void Erase(std::list<TEntry>::iterator at);

    qint64 Budget;
    qint64 Held = 0;
    std::list<TEntry> Order; // most recent first
    std::unordered_map<QString, std::list<TEntry>::iterator> Index;
};
