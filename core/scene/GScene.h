#pragma once

#include "HarlLibExport.h"
#include "geometry/Box2d.h"
#include "geometry/Point2d.h"
#include "scene/GEdoStyle.h"

#include <QHash>
#include <QVector>

#include <functional>
#include <vector>

class GEdoSceneNode;
class GSceneNode;
class GSceneNodeRenderer;
class ICadEdo;
class ICadModel;
class IDifferItems;

// The scene of a service: the entity nodes of model 1 and model 2 batched by style, overlay outlines, a
// temporary node, the bounding box and each model's offset and scale (world = model x scale + offset).
// Owns its nodes and renderers; GUI thread only.
class HARLLIB_EXPORT GScene
{
public:
    GScene();
    ~GScene();
    GScene(const GScene&) = delete;
    GScene& operator=(const GScene&) = delete;

    // Drops the nodes and renderers of the three groups (the temporary node stays).
    void clearScene();
    // Group 1 from one model, each entity in its own colour, also one that carries a check mark.
    void buildByEntityColour(ICadModel* model);
    // Group 1 from one model, coloured by compare state.
    void buildByState(ICadModel* model);
    // Groups 1 and 2, both coloured by state; either model may be null.
    void buildTwoModels(ICadModel* model1, ICadModel* model2);
    // Group 1 coloured by difference item, and one overlay outline per item.
    void buildByDifferences(IDifferItems* items, ICadModel* model);
    // Makes the renderers of both groups' entity nodes with their geometry ahead of the first draw, on the
    // global thread pool: a scene prepared away from the window leaves the window only the drawing. Skips
    // what is left once `cancelled` returns true; reports each renderer made through `made` (pool threads).
    void prepareRenderers(const std::function<bool()>& cancelled = {},
                          const std::function<void(int done, int total)>& made = {});
    // Frees the nodes and renderers of the three groups: a large scene's on the global thread pool (they only
    // point at entities), a small one's here.
    void clearSceneAside();
    // Group 1 or 2 placed where the model lies now (its offset and scale).
    void placeGroup(ICadModel* model, bool group2);
    // Exchanges the nodes, renderers, box and placement with the other scene; the temporary nodes and the
    // group switches stay where they are.
    void swapContent(GScene& other);
    // Puts one more entity into group 1 or 2; returns its node.
    GEdoSceneNode* addEntity(ICadModel* model, ICadEdo* edo, const GEdoStyle& style, bool group2);
    // The node of the group that takes the entity (and has taken it), or null.
    GEdoSceneNode* findNode(ICadEdo* edo, const GEdoStyle& style, bool group2);
    // Replaces the temporary node; null removes it.
    void setTempEntity(ICadEdo* edo);
    // Union of the boxes of the shown nodes of both groups, in model coordinates; the null box when none is
    // shown.
    HarlDiffer::Box2d sceneBoundingBox();
    // Re-reads every node's layer visible flag from the model's layer table (both groups).
    void refreshLayerVisibility(ICadModel* model);
    // Group 1 from model 1's layer table, group 2 from model 2's: a layer only drawing 2 has is found.
    void refreshLayerVisibility(ICadModel* model1, ICadModel* model2);
    // Re-reads the colour of every group-1 node that belongs to a difference item.
    void refreshItemColours();

    // The style key of an entity; item null, layer visible left true.
    static GEdoStyle styleOf(ICadEdo* edo);
    // The colour of a compare state: 2 green, 3 yellow, 4 red, else grey.
    static int stateColour(int state);

    std::vector<GEdoSceneNode*> nodes1;
    std::vector<GSceneNodeRenderer*> renderers1;
    std::vector<GEdoSceneNode*> nodes2;
    std::vector<GSceneNodeRenderer*> renderers2;
    // The OpenGL-surface renderers of groups 1 and 2, filled lazily by drawSceneGL: a scene drawn by both
    // passes keeps each pass's renderers apart.
    std::vector<GSceneNodeRenderer*> glRenderers1;
    std::vector<GSceneNodeRenderer*> glRenderers2;
    std::vector<GSceneNode*> overlayNodes;
    std::vector<GSceneNodeRenderer*> overlayRenderers;
    HarlDiffer::Box2d boundingBox;
    bool boxValid = false;
    HarlDiffer::Point2d offset1;
    double scale1 = 1.0;
    HarlDiffer::Point2d offset2;
    double scale2 = 1.0;
    int reserved1 = 0;
    int reserved2 = 0;
    GEdoSceneNode* tempNode = nullptr;
    bool showGroup1 = true;
    bool showGroup2 = true;

private:
    // The nodes of one group by key, in group order: the node that takes an entity is found without a
    // walk over every node of the group.
    struct GroupIndex
    {
        QHash<GEdoStyle, QVector<GEdoSceneNode*>> byStyle;
        size_t indexedCount = 0;
    };

    void fillGroup(ICadModel* model, bool byState, bool group2);
    GroupIndex& indexOf(bool group2);
    void placeEntity(ICadModel* model, ICadEdo* edo, const GEdoStyle& style, bool group2);
    GEdoSceneNode* makeNode(ICadModel* model, ICadEdo* edo, const GEdoStyle& style, bool group2);

    GroupIndex m_index1;
    GroupIndex m_index2;
};
