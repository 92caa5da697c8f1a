#pragma once

#include "model/GCadModel.h"
#include "results/GDifferItems.h"

#include <QList>
#include <QString>

#include <memory>

class ICadEdo;

// A revision pair read from "<stem>.a.dxf" and "<stem>.b.dxf", drawing 2 aligned onto drawing 1 and
// the two compared as the workspace does it, with the difference items of the comparison.
struct ComparedPair
{
    std::unique_ptr<GCadModel> model1, model2;
    std::unique_ptr<GDifferItems> items;
    QList<ICadEdo*> taken1, taken2;

    // False when a drawing cannot be read or the comparer refuses the alignment it found.
    bool load(const QString& stem);
};
