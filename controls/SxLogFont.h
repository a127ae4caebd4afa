// A point-font description for the group box's title.
#pragma once

#include <QFont>
#include <QString>

struct CSxLogFont {
    CSxLogFont(int tenthsOfPoint, int weight, bool italic, const QString& face);
    QFont Font() const;

    int height;   // tenths of a point
    int weight;
    bool italic;
    QString face;   // fewer than 32 characters
};
