/*
 * Groups the entities of one or two drawings into nodes by drawing style. A build clears the
 * scene, derives a style key for each entity, and puts it into a node of that key with room left,
 * or into a new one, through a hash index kept per group. Nodes and renderers are parallel lists:
 * slot i of one belongs to slot i of the other, and a null renderer is made later. The scene owns
 * what these lists point to. Builds and refreshes clear boxValid, and the bounding box is worked
 * out again on the next request.
 */
#include "scene/GScene.h"

#include "geometry/GDifferRegion.h"
#include "geometry/PointList.h"
#include "model/GPoolMap.h"
#include "model/ICadArcEdo.h"
#include "model/ICadCircleEdo.h"
#include "model/ICadEdo.h"
#include "model/ICadEdoIterator.h"
#include "model/ICadHatchEdo.h"
#include "model/ICadLayer.h"
#include "model/ICadLayers.h"
#include "model/ICadLineEdo.h"
#include "model/ICadModel.h"
#include "model/ICadTextEdo.h"
#include "results/IDifferItem.h"
#include "results/IDifferItems.h"
#include "scene/GDifferPolygonSceneNode.h"
#include "scene/GEdoSceneNode.h"
#include "scene/GSceneNodeRenderer.h"

#include "LineStyle.h"

#include <atomic>
#include <cmath>
#include <memory>
#include <utility>

using HarlDiffer::Box2d;
using HarlDiffer::Point2d;

namespace {

template <class T> void deleteAll(std::vector<T*>& v)
{
    for (T* p : v)
        delete p;
    v.clear();
}

// Colour of an entity that belongs to no difference item, and of every state but 2, 3 and 4.
constexpr int kGrey = 0x666666;

// A layer missing from the table counts as visible: the entity is drawn rather than lost.
bool layerVisible(ICadModel* model, int layer)
{
    ICadLayers* layers = model ? model->getLayers() : nullptr;
    ICadLayer* l = layers ? layers->findById(layer) : nullptr;
    return l ? l->isVisible() : true;
}

// Arcs and circles are put into radius steps of 10, so that near sizes share a node: radii 21 and
// 30 both give 3, while 31 gives 4. Texts use their exact height, so two heights never share a
// node.
double sizeClassOf(ICadEdo* edo)
{
    double size = 1.0;
    switch (edo->getType()) {
    case EdoText:
        if (auto* t = dynamic_cast<ICadTextEdo*>(edo))
            size = t->getHeight();
        break;
    case EdoArc:
        if (auto* a = dynamic_cast<ICadArcEdo*>(edo))
            size = std::ceil(a->getRadius() / 10.0);
        break;
    case EdoCircle:
        if (auto* c = dynamic_cast<ICadCircleEdo*>(edo))
            size = std::ceil(c->getRadius() / 10.0);
        break;
    default:
        break;
    }
    // NaN never equals itself: such an entity would open a node of its own every time.
    return std::isfinite(size) ? size : 0.0;
}

// The pixels of the entity's line weight when its drawing shows line weights, else 0.
int weightOf(ICadModel* model, ICadEdo* edo)
{
    if (!model || !model->getLineWeightDisplay())
        return 0;
    double mm = 0.0;
    if (auto* line = dynamic_cast<ICadLineEdo*>(edo))
        mm = line->getLineWidth();
    else if (auto* arc = dynamic_cast<ICadArcEdo*>(edo))
        mm = arc->getLineWidth();
    else if (auto* circle = dynamic_cast<ICadCircleEdo*>(edo))
        mm = circle->getLineWidth();
    // The negated comparisons also catch NaN, which fails both tests, and the upper bound keeps
    // huge values and infinity away from the conversion to int.
    if (!(mm > 0.0) || !(mm < 100.0))
        return 0;
    // The weight is passed in hundredths of a millimetre: 0.25 becomes 25, and rounding keeps
    // 24.999 from being cut to 24.
    return static_cast<int>(caddb::LineStyle::weightPixels(static_cast<int>(std::lround(mm * 100.0))));
}

} // namespace

GScene::GScene() = default;

GScene::~GScene()
{
    // The temporary node is not part of what clearScene frees, so it is deleted separately.
    clearScene();
    delete tempNode;
}

void GScene::clearScene()
{
    // Renderers are made with a plain pointer to their node, so they go before the nodes and never
    // outlive them.
    deleteAll(renderers1);
    deleteAll(glRenderers1);
    deleteAll(nodes1);
    deleteAll(renderers2);
    deleteAll(glRenderers2);
    deleteAll(nodes2);
    deleteAll(overlayRenderers);
    deleteAll(overlayNodes);
    // The indexes point to the nodes just deleted, so they must be emptied along with the lists.
    m_index1 = GroupIndex();
    m_index2 = GroupIndex();
    boxValid = false;
}

void GScene::prepareRenderers(const std::function<bool()>& cancelled,
                              const std::function<void(int, int)>& made)
{
    std::vector<GSceneNodeRenderer*> pending;
    for (auto [nodes, renderers] : {std::pair(&nodes1, &renderers1), std::pair(&nodes2, &renderers2)}) {
        // Renderers that exist already are kept; only the empty slots are filled, here on the
        // calling thread, before the pool starts.
        renderers->resize(nodes->size(), nullptr);
        for (size_t i = 0; i < nodes->size(); ++i) {
            if (!(*renderers)[i])
                (*renderers)[i] = (*nodes)[i]->createRenderer();
            pending.push_back((*renderers)[i]);
        }
    }
    const int total = int(pending.size());
    std::atomic<int> done{0};
    // Each renderer reads only its own node's entities and writes only itself; a geometry that two of them
    // share is built by the first (GEdoNodeGeometry::build).
    poolMap(pending, [&](GSceneNodeRenderer* renderer) {
        // Cancelling is checked before each renderer, so one already being prepared runs to its
        // end. Skipped ones are not counted, and the last number reported may then stay below
        // total.
        if (cancelled && cancelled())
            return;
        renderer->prepare();
        // Counting and reporting are separate steps, so with several threads 5 may be reported
        // before 4.
        const int now = ++done;
        if (made)
            made(now, total);
    });
}

void GScene::clearSceneAside()
{
    // Freeing takes about a tenth of a second for every 300,000 entities on the thread that does it.
    constexpr int kAsideEntities = 100000;
    int entities = 0;
    for (const std::vector<GEdoSceneNode*>* group : {&nodes1, &nodes2}) {
        for (GEdoSceneNode* node : *group)
            entities += node->getEdoCount();
    }
    if (entities < kAsideEntities) {
        clearScene();
        return;
    }
    // The temporary node stays here, and this scene is left empty.
    auto held = std::make_unique<GScene>();
    // The swap takes the offsets and scales along too, so this scene is left with those of a fresh
    // one.
    held->swapContent(*this);
    poolDelete(std::move(held));
}

void GScene::placeGroup(ICadModel* model, bool group2)
{
    (group2 ? offset2 : offset1) = model->getOffset();
    (group2 ? scale2 : scale1) = model->getScale();
}

// Exchanges pointers only: nodes stay where they are in memory, so renderers and indexes remain
// valid in their new scene. tempNode is not exchanged.
void GScene::swapContent(GScene& other)
{
    if (&other == this)
        return;
    std::swap(nodes1, other.nodes1);
    std::swap(renderers1, other.renderers1);
    std::swap(nodes2, other.nodes2);
    std::swap(renderers2, other.renderers2);
    std::swap(glRenderers1, other.glRenderers1);
    std::swap(glRenderers2, other.glRenderers2);
    std::swap(overlayNodes, other.overlayNodes);
    std::swap(overlayRenderers, other.overlayRenderers);
    std::swap(m_index1, other.m_index1);
    std::swap(m_index2, other.m_index2);
    std::swap(boundingBox, other.boundingBox);
    std::swap(boxValid, other.boxValid);
    std::swap(offset1, other.offset1);
    std::swap(scale1, other.scale1);
    std::swap(offset2, other.offset2);
    std::swap(scale2, other.scale2);
}

// Leaves weight, item and layerVisible at their defaults, since they depend on the model or the
// comparison; the callers fill them in as needed.
GEdoStyle GScene::styleOf(ICadEdo* edo)
{
    GEdoStyle s;
    s.layer = edo->getLayer();
    s.color = edo->getColor();
    s.penStyle = caddb::LineStyle::penStyle(edo->getLineType());
    s.kind = edo->getType();
    if (s.kind == EdoHatch) {
        if (auto* h = dynamic_cast<ICadHatchEdo*>(edo))
            s.solid = h->isSolid();
    }
    s.sizeClass = sizeClassOf(edo);
    s.highlighted = edo->isHighlighted();
    s.checked = edo->isChecked();
    return s;
}

int GScene::stateColour(int state)
{
    switch (state) {
    case EdoAdded:
        return 0x00FF00;
    case EdoDeleted:
        return 0xFFFF00;
    case EdoChanged:
        return 0xFF0000;
    default:
        return kGrey;
    }
}

GScene::GroupIndex& GScene::indexOf(bool group2)
{
    // The index counts as current while its node count matches the group's, so a change that keeps
    // the count must reset indexedCount itself, as refreshItemColours does.
    GroupIndex& index = group2 ? m_index2 : m_index1;
    const std::vector<GEdoSceneNode*>& nodes = group2 ? nodes2 : nodes1;
    // Nodes appended or removed behind the index's back: index the group anew.
    if (index.indexedCount != nodes.size()) {
        index.byStyle.clear();
        for (GEdoSceneNode* node : nodes)
            index.byStyle[node->getStyle()].append(node);
        index.indexedCount = nodes.size();
    }
    return index;
}

GEdoSceneNode* GScene::findNode(ICadEdo* edo, const GEdoStyle& style, bool group2)
{
    GroupIndex& index = indexOf(group2);
    auto it = index.byStyle.find(style);
    if (it == index.byStyle.end())
        return nullptr;
    // The nodes of one key in group order; all but the last are normally full.
    for (GEdoSceneNode* node : *it) {
        // acceptEntity is what stores the entity, so a node returned from here already holds it
        // and the caller must not add it again.
        if (!node->isFull() && node->acceptEntity(style, edo))
            return node;
    }
    return nullptr;
}

GEdoSceneNode* GScene::makeNode(ICadModel* model, ICadEdo* edo, const GEdoStyle& style, bool group2)
{
    auto* node = new GEdoSceneNode(style);
    node->setModel(model);
    // Setting this after the key was copied is harmless to lookups, because equality and hash
    // leave layerVisible out.
    node->getStyle().layerVisible = layerVisible(model, style.layer);
    node->acceptEntity(style, edo);
    std::vector<GEdoSceneNode*>& nodes = group2 ? nodes2 : nodes1;
    std::vector<GSceneNodeRenderer*>& renderers = group2 ? renderers2 : renderers1;
    // The index must be fetched before the node is appended. Afterwards the counts would differ,
    // the group would be indexed anew with this node in it, and the append below would list it
    // twice.
    GroupIndex& index = indexOf(group2);
    nodes.push_back(node);
    // The empty slot keeps both lists the same length; prepareRenderers can fill it later.
    renderers.push_back(nullptr);
    index.byStyle[node->getStyle()].append(node);
    index.indexedCount = nodes.size();
    return node;
}

// Takes a non-null entity: fillGroup and buildByDifferences skip null ones before they call.
void GScene::placeEntity(ICadModel* model, ICadEdo* edo, const GEdoStyle& style, bool group2)
{
    if (!findNode(edo, style, group2))
        makeNode(model, edo, style, group2);
}

GEdoSceneNode* GScene::addEntity(ICadModel* model, ICadEdo* edo, const GEdoStyle& style, bool group2)
{
    if (!edo)
        return nullptr;
    if (GEdoSceneNode* node = findNode(edo, style, group2))
        return node;
    return makeNode(model, edo, style, group2);
}

void GScene::fillGroup(ICadModel* model, bool byState, bool group2)
{
    if (!model)
        return;
    // The offset and scale are taken over even when the model gives no iterator and the group
    // stays empty.
    placeGroup(model, group2);
    std::unique_ptr<ICadEdoIterator> it(model->createIterator());
    if (!it)
        return;
    while (it->moveNext()) {
        ICadEdo* edo = it->current();
        if (!edo)
            continue;
        GEdoStyle style = styleOf(edo);
        style.weight = weightOf(model, edo);
        // The state colour replaces the entity's own before placement, so entities of different
        // colours but the same state can share a node.
        if (byState)
            style.color = stateColour(edo->getState());
        else
            style.checked = false; // a tick greys an entity among a comparison's colours only
        placeEntity(model, edo, style, group2);
    }
}

void GScene::buildByEntityColour(ICadModel* model)
{
    clearScene();
    fillGroup(model, false, false);
    boxValid = false;
}

void GScene::buildByState(ICadModel* model)
{
    clearScene();
    fillGroup(model, true, false);
    boxValid = false;
}

// The first model fills group 1 and the second group 2, each with its own offset and scale. A null
// model leaves its group empty.
void GScene::buildTwoModels(ICadModel* model1, ICadModel* model2)
{
    clearScene();
    fillGroup(model1, true, false);
    fillGroup(model2, true, true);
    boxValid = false;
}

void GScene::buildByDifferences(IDifferItems* items, ICadModel* model)
{
    clearScene();
    if (!model)
        return;
    placeGroup(model, false);
    std::unique_ptr<ICadEdoIterator> it(model->createIterator());
    while (it && it->moveNext()) {
        ICadEdo* edo = it->current();
        if (!edo)
            continue;
        GEdoStyle style = styleOf(edo);
        style.weight = weightOf(model, edo);
        // The item is part of the key, so entities of two difference items never share a node,
        // even when their colours are equal.
        style.item = items ? items->findItemOfEdo(edo) : nullptr;
        style.color = style.item ? style.item->getColor() : kGrey;
        placeEntity(model, edo, style, false);
    }
    if (items && items->size() > 0) {
        // Whether the model is the first drawing: the second one's outlines are mapped into it.
        bool firstDrawing = true;
        if (IDifferItem* item0 = items->get(0)) {
            // Only the first item is asked. If it has an entity of the first drawing, the model is
            // the first when it contains that one; otherwise it is the first when it lacks the
            // item's entity of the second.
            if (item0->getEdo1Count() >= 1)
                firstDrawing = model->containsEdo(item0->getEdo1(0));
            else
                firstDrawing = !model->containsEdo(item0->getEdo2(0));
        }
        const Point2d offset = items->getOffset();
        const double scale = items->getScale();
        items->forEach(nullptr, [&](IDifferItem* item) {
            GDifferRegion* region = item ? item->getRegion() : nullptr;
            const std::vector<Point2d>* outline = region ? region->getOutline() : nullptr;
            if (!outline || outline->empty())
                return true;
            // The points are copied because the mapping below changes them in place, and the
            // region's own outline must stay as it is.
            std::vector<Point2d> points = *outline;
            if (!firstDrawing) {
                // Scaling comes before the shift, so the offset itself is not scaled.
                HarlDiffer::ScalePoints(points, scale);
                HarlDiffer::TranslatePoints(points, offset);
            }
            overlayNodes.push_back(new GDifferPolygonSceneNode(points, item));
            overlayRenderers.push_back(nullptr);
            return true;
        });
    }
    boxValid = false;
}

// The temporary node stands outside the groups, their indexes and the bounding box. Passing null
// just removes it.
void GScene::setTempEntity(ICadEdo* edo)
{
    delete tempNode;
    tempNode = nullptr;
    if (!edo)
        return;
    GEdoStyle style = styleOf(edo);
    // The entity is shown whatever the state of its layer.
    style.layerVisible = true;
    tempNode = new GEdoSceneNode(style);
    tempNode->acceptEntity(style, edo);
}

Box2d GScene::sceneBoundingBox()
{
    if (boxValid)
        return boundingBox;
    // A scene that shows nothing has no extent: the null box, which adds nothing where boxes are united
    // (a zero box would stand at the origin and pull the fit of a far drawing out to it).
    Box2d box;
    for (const std::vector<GEdoSceneNode*>* group : {&nodes1, &nodes2}) {
        for (GEdoSceneNode* node : *group) {
            // What a hidden layer holds is not drawn, so it does not widen the view's fit either.
            if (node->getStyle().layerVisible)
                box.MergeBox(node->getBox());
        }
    }
    boundingBox = box;
    boxValid = true;
    return boundingBox;
}

void GScene::refreshLayerVisibility(ICadModel* model)
{
    // Both groups look up their layer ids in this one model's table.
    refreshLayerVisibility(model, model);
}

void GScene::refreshLayerVisibility(ICadModel* model1, ICadModel* model2)
{
    const std::pair<const std::vector<GEdoSceneNode*>*, ICadModel*> groups[] = {{&nodes1, model1},
                                                                                {&nodes2, model2}};
    for (const auto& group : groups) {
        ICadLayers* layers = group.second ? group.second->getLayers() : nullptr;
        for (GEdoSceneNode* node : *group.first) {
            ICadLayer* layer = layers ? layers->findById(node->getStyle().layer) : nullptr;
            // A node whose layer is not found, or whose group has no model, keeps the visibility
            // it had.
            if (layer)
                node->getStyle().layerVisible = layer->isVisible();
        }
    }
    boxValid = false;
}

void GScene::refreshItemColours()
{
    bool changed = false;
    // Group 1 is enough here, as buildByDifferences gives items to nodes of that group only.
    for (GEdoSceneNode* node : nodes1) {
        GEdoStyle& style = node->getStyle();
        if (style.item && style.color != style.item->getColor()) {
            // The colour is part of the key, and the index still files this node under the old
            // one. The count set below, size_t(-1), matches no real group and so forces a new
            // index.
            style.color = style.item->getColor();
            changed = true;
        }
    }
    // The keys changed: index the group anew on the next placement.
    if (changed)
        m_index1.indexedCount = size_t(-1);
    boxValid = false;
}
