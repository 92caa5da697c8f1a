#pragma once

// What an annotation item is; stored values, keep them.
enum KVXDiagramType
{
    KVXDiagramNone = 0,
    KVXDiagramRect = 101,
    KVXDiagramText = 102,
    KVXDiagramPixmap = 103
};
