// The container control (icon view of records) and the drag of one item.
#include <QContextMenuEvent>
#include <QDrag>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>

#include <cstdlib>
#include <set>
#include <unordered_map>

#include "host/kernel/fault.h"
#include "host/kernel/settings.h"
#include "host/window/window_impl.h"

using namespace hostwin;

namespace hostwin {
// Two sets with different scope: allocated holds each record this container handed out and still
// owns, items only those now shown, each with its list item. A record can be allocated without
// being inserted, but it has to be allocated to be inserted.
struct CnrState {
  std::set<ContainerRecord*> allocated;
  std::unordered_map<ContainerRecord*, QListWidgetItem*> items;
  uint32_t view = kCnrIconView;
};
}  // namespace hostwin

namespace {

// The item carries its record as an integer under Qt::UserRole, written by hostCnrInsertRecord. A
// null item gives a null record, so results of itemAt and currentItem can be passed in unchecked.
ContainerRecord* recordOf(const QListWidgetItem* item) {
  return item ? reinterpret_cast<ContainerRecord*>(item->data(Qt::UserRole).value<quintptr>())
              : nullptr;
}

class CnrWidget : public QListWidget {
 public:
  CnrWidget(HWIN hw, QWidget* parent) : QListWidget(parent), hw_(hw) {}
  // Laid out now when shown; a hidden one is laid out once, when it shows.
  void arrange() {
    if (isVisible()) doItemsLayout();
    else scheduleDelayedItemsLayout();
  }

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    // Kept for startDrag: a drag begins only after the pointer has moved some way, and by then it
    // may be over another icon or none.
    pressPos_ = e->position().toPoint();
    QListWidget::mousePressEvent(e);
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    if (!itemAt(e->position().toPoint()) && e->button() == Qt::LeftButton) {
      // Entered on empty space: the owner hears of it without a record.
      noticeAt(kCnrEnter, nullptr, e->globalPosition().toPoint());
      return;
    }
    // On an icon the base class goes on to its own handling, and kCnrEnter then comes from the
    // itemActivated connection in makeContainer.
    QListWidget::mouseDoubleClickEvent(e);
  }
  void contextMenuEvent(QContextMenuEvent* e) override {
    if (e->reason() != QContextMenuEvent::Keyboard) {
      noticeAt(kCnrContextMenu, recordOf(itemAt(e->pos())), e->globalPos());
      return;
    }
    // From the keyboard: the selected icon, else the one with the cursor,
    // and the menu opens on it.
    QList<QListWidgetItem*> chosen = selectedItems();
    QListWidgetItem* it = currentItem();
    // The cursor can sit on an unselected icon. With the cursor on row 4 and only row 1 selected,
    // the menu is for row 1.
    if (!chosen.isEmpty() && (!it || !it->isSelected())) it = chosen.first();
    QPoint at = e->globalPos();
    if (it) {
      // Scroll first: the rectangle read next depends on the scroll position, and an icon out of
      // view would put the menu outside the window.
      scrollToItem(it);
      at = viewport()->mapToGlobal(visualItemRect(it).center());
    }
    noticeAt(kCnrContextMenu, recordOf(it), at);
  }
  // Before the window is mapped, so that its first frame has the icons.
  void showEvent(QShowEvent* e) override {
    QListWidget::showEvent(e);
    // Runs the layout that arrange could only schedule while the widget was hidden.
    executeDelayedItemsLayout();
  }
  // Replaces the toolkit's own drag. The owner is only told that a drag began, with the record
  // under the original press or null; the drag itself runs when hostDrag is called.
  void startDrag(Qt::DropActions) override {
    QListWidgetItem* it = itemAt(pressPos_);
    noticeAt(kCnrDragStart, recordOf(it), QCursor::pos());
  }

 private:
  void noticeAt(uint16_t code, ContainerRecord* rec, const QPoint& global) {
    // The notice lives in this stack frame, so the pointer passed on is good only until notify
    // returns.
    ContainerNotice n{hw_, rec, global.x(), global.y()};
    if (lookup(hw_)) notify(hw_, code, reinterpret_cast<MsgParam>(&n));
  }
  HWIN hw_;
  QPoint pressPos_;
};

// Common entry check of the hostCnr functions. It writes *w only on success, so a caller must test
// the returned handle before touching its widget pointer.
HWIN cnrOf(HWIN container, CnrWidget** w) {
  HWIN hw = lookup(container);
  if (!hw || hw->ctl != Ctl::Container || !hw->cnr || !hw->widget) return nullptr;
  *w = static_cast<CnrWidget*>(hw->widget.data());
  return hw;
}

// Copies the record's fields into the item. Later changes to the record do not show until
// hostCnrInvalidate calls this again.
void showFields(QListWidgetItem* item, const ContainerRecord* rec) {
  item->setText(toWidgetText(fromQueue(rec->iconText ? rec->iconText : "")));
  // The same icon set again would have the view measure the item anew.
  QIcon icon = rec->icon ? rec->icon->icon : QIcon();
  if (item->icon().cacheKey() != icon.cacheKey()) item->setIcon(icon);
  QString tip = fromQueue(rec->text ? rec->text : "");
  // Text "Report" and name "a.txt" give the tip "Report - a.txt"; with no text the tip is just
  // "a.txt".
  if (rec->name && *rec->name) tip += (tip.isEmpty() ? "" : " - ") + fromQueue(rec->name);
  item->setToolTip(toWidgetText(tip));
}

// With texts set, the three strings must come from the malloc family, since free is called on
// them; null ones are harmless. Without it the strings are left alone and only the record's own
// block goes.
void freeRecord(ContainerRecord* rec, bool texts) {
  if (texts) {
    std::free(rec->iconText);
    std::free(rec->text);
    std::free(rec->name);
  }
  std::free(rec);
}

}  // namespace

namespace hostwin {

QWidget* makeContainer(HWIN hw, QWidget* parent) {
  hw->ctl = Ctl::Container;
  // Owned by the window handle, not by the widget; cnrDestroy deletes it.
  hw->cnr = new CnrState;
  auto* w = new CnrWidget(hw, parent);
  w->setViewMode(QListView::IconMode);
  w->setMovement(QListView::Static);
  w->setResizeMode(QListView::Adjust);
  w->setWrapping(true);
  w->setWordWrap(true);
  // The first hundred icons are placed before a frame is drawn, the rest
  // in the turns of the event loop after it.
  w->setLayoutMode(QListView::Batched);
  w->setSelectionMode(QAbstractItemView::SingleSelection);
  w->setIconSize(QSize(32, 32));
  w->setGridSize(QSize(96, 72));
  // Has to follow setMovement, because static movement switches dragging off again.
  w->setDragEnabled(true);
  w->setDragDropMode(QAbstractItemView::DragOnly);
  w->setAcceptDrops(false);
  w->setContextMenuPolicy(Qt::DefaultContextMenu);
  QObject::connect(w, &QListWidget::itemActivated, [hw](QListWidgetItem* it) {
    // The lambda holds a bare handle, so it is looked up again each time in case the window is
    // gone.
    if (!lookup(hw)) return;
    ContainerNotice n{hw, recordOf(it), QCursor::pos().x(), QCursor::pos().y()};
    notify(hw, kCnrEnter, reinterpret_cast<MsgParam>(&n));
  });
  QObject::connect(w, &QListWidget::itemSelectionChanged, [hw, w] {
    if (!lookup(hw)) return;
    // Here the coordinates are zero, and the record is null when there is no current item.
    ContainerNotice n{hw, recordOf(w->currentItem()), 0, 0};
    notify(hw, kCnrSelect, reinterpret_cast<MsgParam>(&n));
  });
  return w;
}

void cnrDestroy(HWIN container) {
  CnrState* st = container->cnr;
  if (!st) return;
  // Frees inserted records and those never inserted alike, since both are in allocated. Their
  // texts are not freed here.
  for (ContainerRecord* r : st->allocated) freeRecord(r, false);
  delete st;
  // Makes a second call return early, and makes cnrOf refuse this container from now on.
  container->cnr = nullptr;
}

}  // namespace hostwin

ContainerRecord* hostCnrAllocRecords(HWIN container, size_t extraBytes, int count) {
  CnrWidget* w;
  HWIN hw = cnrOf(container, &w);
  // One record per call, with at most 1 MiB (1 << 20 bytes) of extra space for the caller.
  if (!hw || count != 1 || extraBytes > (1u << 20)) return nullptr;
  // The extra bytes follow the record in the same block, so one free releases both. Zeroed memory
  // leaves the text and icon pointers null, which showFields accepts.
  auto* rec = static_cast<ContainerRecord*>(std::calloc(1, sizeof(ContainerRecord) + extraBytes));
  if (!rec) return nullptr;
  hw->cnr->allocated.insert(rec);
  return rec;
}

bool hostCnrFreeRecords(HWIN container, ContainerRecord* const* records, int count,
                        uint32_t flags) {
  CnrWidget* w;
  HWIN hw = cnrOf(container, &w);
  if (!hw || !records || count < 0) return false;
  // All records are checked before the first is freed, so a refused call changes nothing. A record
  // still shown must be removed first, or its item would point to freed memory.
  for (int i = 0; i < count; ++i) {
    ContainerRecord* r = records[i];
    if (!hw->cnr->allocated.count(r) || hw->cnr->items.count(r)) return false;
  }
  for (int i = 0; i < count; ++i) {
    hw->cnr->allocated.erase(records[i]);
    freeRecord(records[i], flags & kCnrFreeTexts);
  }
  return true;
}

bool hostCnrInsertRecord(HWIN container, ContainerRecord* record, uint32_t where,
                         ContainerRecord* after, bool invalidate) {
  CnrWidget* w;
  HWIN hw = cnrOf(container, &w);
  if (!hw || !record || !hw->cnr->allocated.count(record) || hw->cnr->items.count(record))
    return false;
  int row;
  if (where == kCnrFirst) row = 0;
  else if (where == kCnrLast) row = w->count();
  else if (where == kCnrNext && after && hw->cnr->items.count(after))
    row = w->row(hw->cnr->items[after]) + 1;
  else return false;
  auto* item = new QListWidgetItem;
  item->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(record)));
  showFields(item, record);
  {
    // Keeps the insertion from reaching the owner as a kCnrSelect notice.
    QSignalBlocker b(w);
    w->insertItem(row, item);
  }
  hw->cnr->items[record] = item;
  if (invalidate) w->viewport()->update();
  return true;
}

int hostCnrRemoveRecords(HWIN container, ContainerRecord* const* records, int count,
                         uint32_t flags) {
  CnrWidget* w;
  HWIN hw = cnrOf(container, &w);
  if (!hw) return -1;
  std::vector<ContainerRecord*> which;
  // A null list means every shown record. They are gathered first, because deleting items while
  // walking the rows would shift the rows still to come.
  if (!records) {
    for (int i = 0; i < w->count(); ++i) which.push_back(recordOf(w->item(i)));
  } else {
    for (int i = 0; i < count; ++i) {
      // An unknown record ends the call before anything is removed.
      if (!hw->cnr->items.count(records[i])) return -1;
      which.push_back(records[i]);
    }
  }
  QSignalBlocker b(w);
  for (ContainerRecord* r : which) {
    // Deleting a QListWidgetItem also takes it out of its list, so no separate removal is needed.
    delete hw->cnr->items[r];
    hw->cnr->items.erase(r);
    // Without kCnrFree the record stays in allocated and can be inserted again.
    if (flags & kCnrFree) {
      hw->cnr->allocated.erase(r);
      freeRecord(r, flags & kCnrFreeTexts);
    }
  }
  if (flags & kCnrInvalidate) w->viewport()->update();
  return w->count();
}

bool hostCnrSetEmphasis(HWIN container, ContainerRecord* record, bool on, uint32_t emphasis) {
  CnrWidget* w;
  HWIN hw = cnrOf(container, &w);
  if (!hw || !hw->cnr->items.count(record)) return false;
  QListWidgetItem* it = hw->cnr->items[record];
  if (emphasis & kEmphSelected) {
    // Signals are not blocked here, so a changed selection reaches the owner as kCnrSelect.
    if (on) w->setCurrentItem(it, QItemSelectionModel::ClearAndSelect);
    else it->setSelected(false);
  }
  // NoUpdate moves the cursor and leaves the selection as it was.
  if ((emphasis & kEmphCursor) && on) w->setCurrentItem(it, QItemSelectionModel::NoUpdate);
  return true;
}

ContainerRecord* hostCnrQueryEmphasis(HWIN container, ContainerRecord* after, uint32_t emphasis) {
  CnrWidget* w;
  HWIN hw = cnrOf(container, &w);
  if (!hw) return nullptr;
  int start = 0;
  if (after) {
    if (!hw->cnr->items.count(after)) return nullptr;
    // The search resumes behind after, so passing each result back in walks through all matches.
    start = w->row(hw->cnr->items[after]) + 1;
  }
  for (int i = start; i < w->count(); ++i) {
    QListWidgetItem* it = w->item(i);
    if ((emphasis & kEmphSelected) && !it->isSelected()) continue;
    if ((emphasis & kEmphCursor) && it != w->currentItem()) continue;
    // Any other emphasis bit matches no record. When both known bits are given, a record must have
    // both.
    if (emphasis & ~(kEmphSelected | kEmphCursor)) continue;
    return recordOf(it);
  }
  return nullptr;
}

ContainerRecord* hostCnrQueryRecord(HWIN container, ContainerRecord* relativeTo, uint32_t which) {
  CnrWidget* w;
  HWIN hw = cnrOf(container, &w);
  if (!hw || w->count() == 0) return nullptr;
  switch (which) {
    case kCnrFirst: return recordOf(w->item(0));
    case kCnrLast: return recordOf(w->item(w->count() - 1));
    case kCnrNext:
    case kCnrPrev: {
      if (!hw->cnr->items.count(relativeTo)) return nullptr;
      // With three records, the next of row 2 would be row 3, which is out of range and gives
      // null.
      int r = w->row(hw->cnr->items[relativeTo]) + (which == kCnrNext ? 1 : -1);
      return r >= 0 && r < w->count() ? recordOf(w->item(r)) : nullptr;
    }
    default: return nullptr;
  }
}

int hostCnrCount(HWIN container) {
  CnrWidget* w;
  return cnrOf(container, &w) ? w->count() : 0;
}

bool hostCnrArrange(HWIN container) {
  CnrWidget* w;
  if (!cnrOf(container, &w)) return false;
  w->arrange();
  w->viewport()->update();
  return true;
}

bool hostCnrInvalidate(HWIN container, ContainerRecord* record) {
  CnrWidget* w;
  HWIN hw = cnrOf(container, &w);
  if (!hw) return false;
  if (record) {
    if (!hw->cnr->items.count(record)) return false;
    showFields(hw->cnr->items[record], record);
  } else {
    // A null record refreshes every shown one from its current fields.
    for (auto& [rec, item] : hw->cnr->items) showFields(item, rec);
  }
  w->viewport()->update();
  return true;
}

bool hostCnrSetView(HWIN container, uint32_t view) {
  CnrWidget* w;
  HWIN hw = cnrOf(container, &w);
  // The icon view is the only one this container draws.
  if (!hw || view != kCnrIconView) return false;
  hw->cnr->view = view;
  w->setViewMode(QListView::IconMode);
  w->arrange();
  return true;
}

uint32_t hostCnrQueryView(HWIN container) {
  CnrWidget* w;
  HWIN hw = cnrOf(container, &w);
  return hw ? hw->cnr->view : 0;
}

// ---- Drag -------------------------------------------------------------------------------
struct HostDragInfo {
  struct Item {
    // Set by hostSetDragItem; hostDrag refuses to start while the first item lacks it.
    bool set = false;
    HWIN itemWindow = nullptr;
    uint32_t itemId = 0;
    std::string type, rendering, containerName, sourceName, targetName;
    int offsetX = 0, offsetY = 0;
    uint32_t controlFlags = 0, supportedOps = 0;
  };
  HWIN source = nullptr;
  std::vector<Item> items;
};

DragInfo hostAllocDragInfo(HWIN source, int items) {
  if (hostFault(FaultPoint::AllocDragInfo)) return nullptr;
  if (items <= 0 || items > 1024) return nullptr;
  auto* d = new HostDragInfo;
  // The result of lookup is stored, and hostDrag looks the window up again before using it.
  d->source = lookup(source);
  d->items.resize(static_cast<size_t>(items));
  return d;
}

bool hostSetDragItem(DragInfo info, int index, const DragItem* item) {
  if (!info || !item || index < 0 || index >= static_cast<int>(info->items.size())) return false;
  auto& it = info->items[static_cast<size_t>(index)];
  // The strings are copied, so the caller may free its own afterwards. Null becomes an empty
  // string.
  auto s = [](const char* t) { return std::string(t ? t : ""); };
  it.set = true;
  it.itemWindow = lookup(item->itemWindow);
  it.itemId = item->itemId;
  it.type = s(item->type);
  it.rendering = s(item->rendering);
  it.containerName = s(item->containerName);
  it.sourceName = s(item->sourceName);
  it.targetName = s(item->targetName);
  it.offsetX = item->offsetX;
  it.offsetY = item->offsetY;
  it.controlFlags = item->controlFlags;
  it.supportedOps = item->supportedOps;
  return true;
}

bool hostDrag(DragInfo info, const DragImage* images, int imageCount) {
  if (!info || info->items.empty() || !info->items[0].set) return false;
  // Only the first item is dragged; any others are ignored.
  const auto& it = info->items[0];
  auto ops = [](uint32_t o) {
    std::string s;
    if (o & kDragMove) s += "move";
    // Both bits give "move,copy", copy alone "copy", neither "none".
    if (o & kDragCopy) s += s.empty() ? "copy" : ",copy";
    return s.empty() ? std::string("none") : s;
  };
  QString fields = QStringLiteral("type=%1\nrendering=%2\ncontainer=%3\nsource=%4\ntarget=%5\n"
                                  "id=%6\nops=%7\n")
                       .arg(fromQueue(it.type.c_str()), fromQueue(it.rendering.c_str()),
                            fromQueue(it.containerName.c_str()), fromQueue(it.sourceName.c_str()),
                            fromQueue(it.targetName.c_str()))
                       .arg(it.itemId)
                       .arg(QString::fromStdString(ops(it.supportedOps)));
  // Written before the setting is read, so drags that end early below are recorded too.
  appendRecord("drag_record", "drag source=" + fromQueue(it.sourceName.c_str()).toStdString() +
                                  " type=" + fromQueue(it.type.c_str()).toStdString() +
                                  " ops=" + ops(it.supportedOps) +
                                  " image=" + std::to_string(imageCount));
  // "none" and "drop" settle the result without a real drag, as refused or as dropped; any other
  // value goes on to the toolkit.
  std::string complete = hostSetting("drag_complete");
  if (complete == "none") return false;
  if (complete == "drop") return true;
  // The item's own window is preferred, with the source of the drag info as fallback.
  HWIN src = lookup(it.itemWindow) ? it.itemWindow : lookup(info->source);
  if (!src || !src->widget) return false;
  auto* mime = new QMimeData;
  mime->setText(fromQueue(it.sourceName.c_str()));
  mime->setData(kDragMimeType, fields.toUtf8());
  auto* drag = new QDrag(src->widget);
  drag->setMimeData(mime);
  if (images && imageCount > 0 && images[0].pointer) {
    drag->setPixmap(images[0].pointer->pixmap);
    drag->setHotSpot(QPoint(images[0].offsetX, images[0].offsetY));
  }
  Qt::DropActions actions;
  if (it.supportedOps & kDragMove) actions |= Qt::MoveAction;
  if (it.supportedOps & kDragCopy) actions |= Qt::CopyAction;
  // An item that names neither operation is offered as a move, so that exec has an action to work
  // with.
  if (!actions) actions = Qt::MoveAction;
  // Does not return until the drag is dropped or cancelled; IgnoreAction means that no target took
  // it.
  Qt::DropAction done = drag->exec(actions, Qt::MoveAction);
  return done != Qt::IgnoreAction;
}

// Empties the strings only. The items stay, and the info still has to go to hostFreeDragInfo.
bool hostDeleteDragStrings(DragInfo info) {
  if (!info) return false;
  for (auto& it : info->items) {
    it.type.clear();
    it.rendering.clear();
    it.containerName.clear();
    it.sourceName.clear();
    it.targetName.clear();
  }
  return true;
}

bool hostFreeDragInfo(DragInfo info) {
  if (!info) return false;
  delete info;
  return true;
}
