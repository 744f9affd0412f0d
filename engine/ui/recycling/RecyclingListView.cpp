/*
 * Works out which rows of a long list fall inside the viewport and shows them with pooled row
 * objects. Count and size changes update sizes_ and starts_, then the content rectangle and the
 * scroll offset; scrolling arrives through the scroll rect's event or the LateUpdate check. These
 * paths normally end in UpdateVisibleRows, which repeats FillPass until the list stops changing.
 * FillPass pools rows that left, acquires rows for positions that came in, places them and binds
 * them through the subclass. No row is shown until Init has succeeded, and the calls that change
 * the list try it first.
 */
#include "engine/ui/recycling/RecyclingListView.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/widgets/ScrollRect.hpp"
#include "engine/ui/widgets/Scrollbar.hpp"

namespace Engine {

namespace {

float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// A callback that keeps changing the list while it is being filled gives up after this many passes.
constexpr int MAX_FILL_PASSES = 8;
constexpr float FALLBACK_ITEM_SIZE = 100;

}  // namespace

// ---- initialisation ----------------------------------------------------------------------

void RecyclingListView::Init() {
    // An early return below leaves initialized_ false, so a later call tries again.
    if (initialized_ || !Object()) return;
    ScrollRect* scroll = GetComponent<ScrollRect>();
    if (!scroll) {
        Log::Error("RecyclingListView: there is no ScrollRect on its object", Object());
        return;
    }
    RectTransform* content = parameters.content ? parameters.content.Get() : scroll->Content();
    if (!content) {
        Log::Error("RecyclingListView: there is no content rectangle", Object());
        return;
    }
    scrollRect_ = scroll;
    content_ = content;
    scroll->SetContent(content);
    bool vertical = parameters.orientation == Orientation::Vertical;
    scroll->SetVertical(vertical);
    scroll->SetHorizontal(!vertical);
    // The content hangs from the viewport's start edge and grows along the axis only.
    if (vertical) {
        // Anchored and pivoted at the start edge, the content can grow without moving its start.
        // Only the coordinate along the axis is kept; the one across it is zeroed.
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetAnchoredPosition({0, content->AnchoredPosition().y});
    } else {
        content->SetAnchors({0, 0}, {0, 1});
        content->SetPivot({0, 0.5f});
        content->SetAnchoredPosition({content->AnchoredPosition().x, 0});
    }
    if (Scrollbar* bar = parameters.scrollbar.Get()) {
        if (vertical)
            scroll->SetVerticalScrollbar(bar);
        else
            scroll->SetHorizontalScrollbar(bar);
    }

    defaultSize_ = parameters.defaultItemSize;
    if (defaultSize_ <= 0) {
        // The row resource is loaded here only to read its size along the axis; rows themselves
        // come from CreateRowHolder.
        SceneObject* prototype = Resources::LoadObject(parameters.rowResource);
        RectTransform* rowRect = prototype ? prototype->GetComponent<RectTransform>() : nullptr;
        defaultSize_ = rowRect ? At(rowRect->SizeDelta(), Axis()) : 0;
        if (defaultSize_ <= 0) {
            Log::Warning("RecyclingListView: no size for the rows of '" + parameters.rowResource + "'; using " +
                             std::to_string(static_cast<int>(FALLBACK_ITEM_SIZE)),
                         Object());
            defaultSize_ = FALLBACK_ITEM_SIZE;
        }
    }
    // Rows counted before the sizes were known take the default now.
    std::fill(sizes_.begin(), sizes_.end(), defaultSize_);
    RecomputeStarts(0);

    scrollConnection_ = scroll->onValueChanged.AddListener(this, [this](Vector2 p) { OnScrollRectMoved(p); });
    // Must be set before the call below, since UpdateVisibleRows does nothing on an uninitialised
    // list.
    initialized_ = true;
    ApplyContentSize();
    rebindPending_ = true;
    UpdateVisibleRows();
}

void RecyclingListView::OnEnable() {
    if (initialized_) UpdateVisibleRows();
}

void RecyclingListView::Start() {
    if (!initialized_) Init();
}

void RecyclingListView::LateUpdate() {
    if (!initialized_) return;
    // Moves the scroll rect reports are handled as they happen; this catches a viewport that
    // changed size and content moved by other code.
    if (ViewportSize() != lastViewportSize_ || ScrollOffset() != lastOffset_) UpdateVisibleRows();
}

void RecyclingListView::OnDestroy() {
    // The listener captures this, so it must not outlive the component. scrollRect_ is set only by
    // an Init that goes on to connect, so the connection is valid whenever the scroll rect is
    // still there.
    if (ScrollRect* scroll = scrollRect_.Get()) scroll->onValueChanged.RemoveListener(scrollConnection_);
}

// ---- geometry ----------------------------------------------------------------------------

void RecyclingListView::RecomputeStarts(std::size_t from) {
    starts_.resize(sizes_.size());
    double position = from == 0 ? parameters.paddingStart : starts_[from - 1] + sizes_[from - 1] + parameters.spacing;
    for (std::size_t i = from; i < sizes_.size(); ++i) {
        starts_[i] = position;
        position += sizes_[i] + parameters.spacing;
    }
}

float RecyclingListView::ItemSize(int itemIndex) const {
    if (itemIndex < 0 || itemIndex >= GetItemsCount()) return 0;
    return sizes_[static_cast<std::size_t>(itemIndex)];
}

double RecyclingListView::ItemStart(int itemIndex) const {
    if (itemIndex < 0 || itemIndex >= GetItemsCount()) return 0;
    return starts_[static_cast<std::size_t>(itemIndex)];
}

double RecyclingListView::ContentSize() const {
    // An empty list has no last row to measure from, so only the padding remains.
    if (sizes_.empty()) return parameters.paddingStart + parameters.paddingEnd;
    return starts_.back() + sizes_.back() + parameters.paddingEnd;
}

double RecyclingListView::ViewportSize() const {
    ScrollRect* scroll = scrollRect_.Get();
    RectTransform* view = scroll ? scroll->Viewport() : nullptr;
    // A missing viewport reads as 0, which makes FillPass pool all rows.
    return view ? At(view->GetRect().Size(), Axis()) : 0;
}

double RecyclingListView::ScrollOffset() const {
    RectTransform* content = content_.Get();
    if (!content) return 0;
    Vector2 position = content->AnchoredPosition();
    // The content moves up (positive y) or left (negative x) as the list scrolls forward, so the
    // horizontal sign is flipped to make the offset grow in both cases.
    return parameters.orientation == Orientation::Vertical ? position.y : -position.x;
}

// Never negative: a list shorter than its viewport can only rest at offset 0.
double RecyclingListView::MaxOffset() const { return std::max(0.0, ContentSize() - ViewportSize()); }

void RecyclingListView::SetScrollOffset(double offset) {
    RectTransform* content = content_.Get();
    if (!content) return;
    Vector2 position = content->AnchoredPosition();
    if (parameters.orientation == Orientation::Vertical)
        position.y = static_cast<float>(offset);
    else
        position.x = static_cast<float>(-offset);
    // Compared after rounding to float, so an offset that rounds to the current position causes no
    // write.
    if (position != content->AnchoredPosition()) content->SetAnchoredPosition(position);
}

void RecyclingListView::ApplyContentSize() {
    RectTransform* content = content_.Get();
    if (!content) return;
    Vector2 size = content->SizeDelta();
    Vector2 wanted = parameters.orientation == Orientation::Vertical ? Vector2(0, static_cast<float>(ContentSize()))
                                                                      : Vector2(static_cast<float>(ContentSize()), 0);
    // The size across the axis stays 0 because the anchors already stretch the content over the
    // viewport in that direction.
    if (size != wanted) content->SetSizeDelta(wanted);
}

double RecyclingListView::GetNormalizedPosition() const {
    double max = MaxOffset();
    if (max <= 0.001) return 0;  // as the scroll rect reads a list that fits: its end
    // The offset can lie outside the range while the content is pulled past an edge, hence the
    // clamp. Content 1000 in a view of 400 leaves 600 to scroll; offset 150 is a fraction of 0.25,
    // which reads as 0.75 in a vertical list.
    double fraction = std::clamp(ScrollOffset() / max, 0.0, 1.0);
    return parameters.orientation == Orientation::Vertical ? 1 - fraction : fraction;
}

void RecyclingListView::SetNormalizedPosition(double position) {
    if (!initialized_) Init();
    position = std::clamp(position, 0.0, 1.0);
    double fraction = parameters.orientation == Orientation::Vertical ? 1 - position : position;
    SetScrollOffset(fraction * MaxOffset());
    // Leftover inertia would carry the list away from the position just set.
    StopMovement();
    UpdateVisibleRows();
}

void RecyclingListView::StopMovement() {
    if (ScrollRect* scroll = scrollRect_.Get()) scroll->StopMovement();
}

// ---- item count and sizes ----------------------------------------------------------------

void RecyclingListView::AfterCountChange(double oldTotal, double oldOffset, bool endEdgeStationary, bool keepVelocity) {
    ApplyContentSize();
    double offset = oldOffset;
    if (endEdgeStationary) offset += ContentSize() - oldTotal;
    // Clamped because a shorter list may no longer reach the old offset.
    SetScrollOffset(std::clamp(offset, 0.0, MaxOffset()));
    if (!keepVelocity) StopMovement();
    // A shown index may now stand for another entry: after an insert at 0, the row at index 3
    // shows what was entry 2. So rows that stay in view are bound again too.
    rebindPending_ = true;
    UpdateVisibleRows();
}

void RecyclingListView::ResetItems(int count, bool contentPanelEndEdgeStationary, bool keepVelocity) {
    // If Init fails the count is still recorded; a later Init that succeeds gives these rows the
    // measured default size.
    if (!initialized_) Init();
    if (count < 0) {
        Log::Error("RecyclingListView: item count " + std::to_string(count) + " taken as 0", Object());
        count = 0;
    }
    // Both must be read before sizes_ changes, as ContentSize is derived from it.
    double oldTotal = ContentSize(), oldOffset = ScrollOffset();
    sizes_.assign(static_cast<std::size_t>(count), defaultSize_);
    RecomputeStarts(0);
    AfterCountChange(oldTotal, oldOffset, contentPanelEndEdgeStationary, keepVelocity);
}

void RecyclingListView::InsertItems(int index, int count, bool contentPanelEndEdgeStationary, bool keepVelocity) {
    if (!initialized_) Init();
    if (index < 0 || index > GetItemsCount() || count < 0) {
        Log::Error("RecyclingListView: cannot insert " + std::to_string(count) + " items at " + std::to_string(index) +
                       " into a list of " + std::to_string(GetItemsCount()),
                   Object());
        return;
    }
    if (count == 0) return;
    double oldTotal = ContentSize(), oldOffset = ScrollOffset();
    // Sizes set earlier for later rows shift along with their entries; the new ones start at the
    // default.
    sizes_.insert(sizes_.begin() + index, static_cast<std::size_t>(count), defaultSize_);
    RecomputeStarts(static_cast<std::size_t>(index));
    AfterCountChange(oldTotal, oldOffset, contentPanelEndEdgeStationary, keepVelocity);
}

void RecyclingListView::RemoveItems(int index, int count, bool contentPanelEndEdgeStationary, bool keepVelocity) {
    if (!initialized_) Init();
    if (index < 0 || count < 0 || index + count > GetItemsCount()) {
        Log::Error("RecyclingListView: cannot remove " + std::to_string(count) + " items from " +
                       std::to_string(index) + " of a list of " + std::to_string(GetItemsCount()),
                   Object());
        return;
    }
    if (count == 0) return;
    double oldTotal = ContentSize(), oldOffset = ScrollOffset();
    // Starts before `index` are unaffected by the removal, so the sum below resumes there.
    sizes_.erase(sizes_.begin() + index, sizes_.begin() + index + count);
    RecomputeStarts(static_cast<std::size_t>(index));
    AfterCountChange(oldTotal, oldOffset, contentPanelEndEdgeStationary, keepVelocity);
}

// Changes one row's size and decides through the offset which side of it appears to move. Raising
// the offset by the growth holds everything after the row still on screen; leaving it alone holds
// everything before it.
float RecyclingListView::RequestChangeItemSizeAndUpdateLayout(int itemIndex, float requestedSize,
                                                              bool itemEndEdgeStationary, bool computeVisibility,
                                                              bool correctItemPosition, bool keepVelocity) {
    if (!initialized_) Init();
    if (itemIndex < 0 || itemIndex >= GetItemsCount()) {
        Log::Error("RecyclingListView: no item " + std::to_string(itemIndex) + " to resize in a list of " +
                       std::to_string(GetItemsCount()),
                   Object());
        return -1;
    }
    float size = std::max(0.f, requestedSize);
    auto i = static_cast<std::size_t>(itemIndex);
    double delta = static_cast<double>(size) - sizes_[i];
    double offset = ScrollOffset();
    // Taken before the new size and offset are applied, since it asks where the row began in the
    // view the user was seeing. A row starting at 180 with offset 200 that grows from 50 to 80
    // moves the offset to 230 when correction is asked for.
    bool startsBeforeView = starts_[i] < offset;
    sizes_[i] = size;
    // The row's own start does not depend on its size, so only later ones are recomputed.
    RecomputeStarts(i + 1);
    ApplyContentSize();
    if (itemEndEdgeStationary || (correctItemPosition && startsBeforeView)) offset += delta;
    SetScrollOffset(std::clamp(offset, 0.0, MaxOffset()));
    if (!keepVelocity) StopMovement();
    if (computeVisibility) {
        UpdateVisibleRows();
    } else {
        // Shown rows still need new positions and sizes, but none is added, pooled or bound.
        for (RowViewsHolder* holder : visible_) PlaceRow(*holder);
    }
    return size;
}

// ---- rows --------------------------------------------------------------------------------

RowViewsHolder* RecyclingListView::GetRowIfVisible(int itemIndex) const {
    if (visible_.empty()) return nullptr;
    int first = visible_.front()->itemIndex;
    if (itemIndex < first || itemIndex > visible_.back()->itemIndex) return nullptr;
    // visible_ holds consecutive positions, so the distance from the first is the slot: with first
    // 5, item 7 is in slot 2.
    return visible_[static_cast<std::size_t>(itemIndex - first)];
}

// Gives a row the same start-edge anchors and pivot as the content, which lets PlaceRow use
// starts_ directly as a distance. Done once per row object, when it is made.
void RecyclingListView::PrepareRowRect(RectTransform& rect) const {
    if (parameters.orientation == Orientation::Vertical) {
        rect.SetAnchors({0, 1}, {1, 1});
        rect.SetPivot({0.5f, 1});
    } else {
        rect.SetAnchors({0, 0}, {0, 1});
        rect.SetPivot({0, 0.5f});
    }
}

void RecyclingListView::PlaceRow(RowViewsHolder& holder) {
    RectTransform* rect = holder.Root();
    if (!rect || holder.itemIndex < 0 || holder.itemIndex >= GetItemsCount()) return;
    auto i = static_cast<std::size_t>(holder.itemIndex);
    Vector2 size, position;
    if (parameters.orientation == Orientation::Vertical) {
        size = {0, sizes_[i]};
        // Negated because y points up while the list runs down from the content's top edge.
        position = {0, static_cast<float>(-starts_[i])};
    } else {
        size = {sizes_[i], 0};
        position = {static_cast<float>(starts_[i]), 0};
    }
    if (rect->SizeDelta() != size) rect->SetSizeDelta(size);
    if (rect->AnchoredPosition() != position) rect->SetAnchoredPosition(position);
}

void RecyclingListView::Release(RowViewsHolder* holder) {
    // Index -1 marks a row without a list position; PlaceRow ignores such a row.
    holder->itemIndex = -1;
    holder->needsBind = false;
    if (RectTransform* rect = holder->Root()) rect->Object()->SetActive(false);
    pool_.push_back(holder);
}

// Gives back an active row for the position, from the pool if possible, otherwise newly made, or
// null if creation fails. The caller must still place and bind it.
RowViewsHolder* RecyclingListView::Acquire(int itemIndex) {
    while (!pool_.empty()) {
        RowViewsHolder* holder = pool_.back();
        pool_.pop_back();
        if (!holder->Root()) continue;  // destroyed by other code; dropped with the next pass
        holder->itemIndex = itemIndex;
        holder->Root()->Object()->SetActive(true);
        return holder;
    }
    std::unique_ptr<RowViewsHolder> made = CreateRowHolder(itemIndex);
    if (!made || !made->Root()) {
        // Logged once per run of failures, as a scrolling list would retry on each pass; a success
        // arms the message again.
        if (!creationFailed_)
            Log::Error("RecyclingListView: no row could be made for item " + std::to_string(itemIndex), Object());
        creationFailed_ = true;
        return nullptr;
    }
    creationFailed_ = false;
    made->itemIndex = itemIndex;
    PrepareRowRect(*made->Root());
    // holders_ owns the rows while visible_ and pool_ only point at them. Growing the vector moves
    // the unique_ptrs, not the holders, so those pointers stay valid.
    holders_.push_back(std::move(made));
    return holders_.back().get();
}

void RecyclingListView::DropDeadHolders() {
    auto dead = [](RowViewsHolder* h) { return h->Root() == nullptr; };
    if (std::none_of(holders_.begin(), holders_.end(), [](const auto& h) { return h->Root() == nullptr; })) return;
    // The borrowed pointers go before their owners; erasing from holders_ first would leave the
    // predicate reading freed holders.
    std::erase_if(visible_, dead);
    std::erase_if(pool_, dead);
    std::erase_if(holders_, [](const auto& h) { return h->Root() == nullptr; });
}

bool RecyclingListView::FillPass(bool rebindAll) {
    DropDeadHolders();
    const int count = GetItemsCount();
    const double view = ViewportSize();
    const double offset = ScrollOffset();

    // This empty range stays in force for an empty list or a viewport without size, so all shown
    // rows are released.
    int first = 0, last = -1;
    if (count > 0 && view > 0) {
        // Binary search, which needs row starts and ends that never decrease along the list.
        auto indexOf = [&](auto pred) {
            int lo = 0, hi = count;  // first index for which pred is false
            while (lo < hi) {
                int mid = lo + (hi - lo) / 2;
                if (pred(static_cast<std::size_t>(mid)))
                    lo = mid + 1;
                else
                    hi = mid;
            }
            return lo;
        };
        // The first row whose end lies past the offset, up to the last that starts before the
        // view's end. Rows of 50 with spacing 10 and no padding start at 0, 60, 120 and so on;
        // offset 115 and a view of 200 give rows 2 to 5.
        first = indexOf([&](std::size_t i) { return starts_[i] + sizes_[i] <= offset; });
        last = indexOf([&](std::size_t i) { return starts_[i] < offset + view; }) - 1;
    }

    // Rows that left the view go back to the pool first, so that the rows coming in reuse them.
    std::vector<RowViewsHolder*>& kept = keptScratch_;
    kept.clear();
    for (RowViewsHolder* holder : visible_) {
        if (holder->itemIndex >= first && holder->itemIndex <= last)
            kept.push_back(holder);
        else
            Release(holder);
    }
    std::vector<RowViewsHolder*>& next = nextScratch_;
    next.clear();
    std::size_t k = 0;
    for (int i = first; i <= last; ++i) {
        RowViewsHolder* holder = nullptr;
        // Kept rows are in list order, so one cursor merges them with the range. Going from rows 2
        // to 5 to rows 4 to 7 keeps 4 and 5 in place and fills 6 and 7 from the pool, the last
        // released row first.
        if (k < kept.size() && kept[k]->itemIndex == i) {
            holder = kept[k++];
        } else {
            holder = Acquire(i);
            if (!holder) break;
            holder->needsBind = true;
        }
        next.push_back(holder);
    }
    // A failed creation leaves the run short: rows after the gap are pooled, not shown out of order.
    for (; k < kept.size(); ++k) Release(kept[k]);
    // The old array becomes the scratch one, so its storage is reused by the next pass.
    visible_.swap(next);
    for (RowViewsHolder* holder : visible_) {
        if (rebindAll) holder->needsBind = true;
        // All rows are placed before any is bound, so the subclass's code finds them at their
        // positions and sizes.
        PlaceRow(*holder);
    }

    // Binding runs the subclass's code, which may change the list; a change restarts the pass.
    for (std::size_t j = 0; j < visible_.size(); ++j) {
        RowViewsHolder* holder = visible_[j];
        if (!holder->needsBind) continue;
        // Cleared before the call: if binding resizes this row, the restarted pass keeps the row
        // without binding it again, and the passes can settle. Rows not reached yet keep their
        // flag for that pass.
        holder->needsBind = false;
        UpdateRowHolder(*holder);
        if (updatePending_) return false;
    }
    return true;
}

// Entry point for bringing the rows up to date. A call made while a pass is running, such as from
// a row being bound, only leaves a request behind, because a nested pass would rearrange visible_
// under the loop that is walking it.
void RecyclingListView::UpdateVisibleRows() {
    if (!initialized_) return;
    if (updating_) {
        updatePending_ = true;
        return;
    }
    updating_ = true;
    bool settled = false;
    for (int pass = 0; pass < MAX_FILL_PASSES && !settled; ++pass) {
        // The flags are taken and cleared before the pass, so one found set afterwards was raised
        // during it and calls for another round.
        bool rebind = rebindPending_;
        rebindPending_ = false;
        updatePending_ = false;
        settled = FillPass(rebind) && !updatePending_ && !rebindPending_;
    }
    if (!settled) Log::Warning("RecyclingListView: the list kept changing while its rows were filled", Object());
    updating_ = false;
    updatePending_ = false;
    // LateUpdate compares against these, so changes already handled here do not trigger another
    // update.
    lastViewportSize_ = ViewportSize();
    lastOffset_ = ScrollOffset();
}

void RecyclingListView::OnScrollRectMoved(Vector2 normalized) {
    // Rows are updated before the event is raised, so outside a running pass its listeners find
    // the rows for the new position.
    UpdateVisibleRows();
    ScrollPositionChanged.Raise(parameters.orientation == Orientation::Vertical ? normalized.y : normalized.x);
}

}  // namespace Engine
