#pragma once
// A scrolling list that keeps screen objects only for the rows in view. It sits on the object
// of a ScrollRect (which gives it dragging, inertia, elasticity and the scrollbar), sizes the
// content rectangle to the whole list and places the pooled row objects itself: a row that
// scrolls out of view goes back to the pool and is handed the next list position that comes
// into view. Rows may have different sizes along the list's axis.
//
// Subclasses (through RecyclingListAdapter<THolder>) make row holders and fill them; the
// creation, enabling, start and disabling hooks are the component's own, and overrides call
// these first. The content rectangle must not carry a layout group: the list places the rows.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/recycling/RowViewsHolder.hpp"

namespace Engine {

class RectTransform;
class ScrollRect;
class Scrollbar;

class RecyclingListView : public Component {
public:
    enum class Orientation { Vertical, Horizontal };

    // Set on the screen object before the list starts.
    struct Parameters {
        std::string rowResource;       // screen resource of one row
        Ref<RectTransform> content;    // the scroll rect's content when not set
        Ref<Scrollbar> scrollbar;      // optional; driven by the scroll rect
        Orientation orientation = Orientation::Vertical;
        float defaultItemSize = 0;     // 0 or less: the row resource's own size along the axis
        float spacing = 0;             // between two rows
        float paddingStart = 0;        // before the first row (top or left)
        float paddingEnd = 0;          // after the last row
    };
    Parameters parameters;

    // The position along the list whenever it moves: for a vertical list 1 at the top and 0 at
    // the bottom, for a horizontal one 0 at the left and 1 at the right (the scroll rect's).
    Event<double> ScrollPositionChanged;

    // Initialisation finds the scroll rect and content and measures the default row size; it
    // runs when the list starts, or earlier when asked.
    bool IsInitialized() const { return initialized_; }
    void Init();

    int GetItemsCount() const { return static_cast<int>(sizes_.size()); }
    // A new list of `count` rows of the default size. With the end edge stationary the
    // content's end stays where it is on screen, otherwise its start does.
    void ResetItems(int count, bool contentPanelEndEdgeStationary = false, bool keepVelocity = false);
    void InsertItems(int index, int count, bool contentPanelEndEdgeStationary = false, bool keepVelocity = false);
    void RemoveItems(int index, int count, bool contentPanelEndEdgeStationary = false, bool keepVelocity = false);

    // Gives the row at `itemIndex` a new size along the axis and places the rows again. With
    // the item's end edge stationary the rows before it move, otherwise those after it;
    // correcting the item's position keeps the rows on screen still when the item starts above
    // (left of) the view. Without computing visibility no row is added or pooled until the
    // list next moves. Returns the size now in force, or -1 for an index outside the list.
    float RequestChangeItemSizeAndUpdateLayout(int itemIndex, float requestedSize, bool itemEndEdgeStationary = false,
                                               bool computeVisibility = true, bool correctItemPosition = false,
                                               bool keepVelocity = false);

    float ItemSize(int itemIndex) const;
    // Distance of the row's start edge from the content's start edge.
    double ItemStart(int itemIndex) const;
    double ContentSize() const;
    double ViewportSize() const;
    // How far the content has been scrolled from its start (0 at the top or left).
    double ScrollOffset() const;

    double GetNormalizedPosition() const;
    void SetNormalizedPosition(double position);
    void StopMovement();

    ScrollRect* GetScrollRect() const { return scrollRect_.Get(); }
    RectTransform* Content() const { return content_.Get(); }

    // Rows now showing a list position, in list order, and every row object ever made.
    int VisibleRowCount() const { return static_cast<int>(visible_.size()); }
    int CreatedRowCount() const { return static_cast<int>(holders_.size()); }
    RowViewsHolder* GetRowIfVisible(int itemIndex) const;
    std::vector<RowViewsHolder*> VisibleRows() const { return visible_; }

    // Component
    void OnEnable() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

protected:
    // Makes a holder for a new row object that is to show `itemIndex` (RowViewsHolder::Init).
    virtual std::unique_ptr<RowViewsHolder> CreateRowHolder(int itemIndex) = 0;
    // A new or pooled row has taken a list position, or the list under a shown row changed.
    virtual void UpdateRowHolder(RowViewsHolder& holder) = 0;

private:
    int Axis() const { return parameters.orientation == Orientation::Vertical ? 1 : 0; }
    void RecomputeStarts(std::size_t from);
    double MaxOffset() const;
    void ApplyContentSize();
    void SetScrollOffset(double offset);
    void AfterCountChange(double oldTotal, double oldOffset, bool endEdgeStationary, bool keepVelocity);
    void PlaceRow(RowViewsHolder& holder);
    void PrepareRowRect(RectTransform& rect) const;
    void UpdateVisibleRows();
    bool FillPass(bool rebindAll);
    void Release(RowViewsHolder* holder);
    RowViewsHolder* Acquire(int itemIndex);
    void DropDeadHolders();
    void OnScrollRectMoved(Vector2 normalized);

    bool initialized_ = false;
    Ref<ScrollRect> scrollRect_;
    Connection scrollConnection_ = 0;
    Ref<RectTransform> content_;
    float defaultSize_ = 100;

    std::vector<float> sizes_;
    std::vector<double> starts_;  // start of each row, then the end of the list's last row

    std::vector<std::unique_ptr<RowViewsHolder>> holders_;
    std::vector<RowViewsHolder*> visible_;  // by list position, a contiguous run
    std::vector<RowViewsHolder*> pool_;
    std::vector<RowViewsHolder*> keptScratch_, nextScratch_;  // reused by every pass

    bool updating_ = false;
    bool updatePending_ = false;
    bool rebindPending_ = false;
    bool creationFailed_ = false;
    double lastViewportSize_ = -1;
    double lastOffset_ = 0;
};

}  // namespace Engine
