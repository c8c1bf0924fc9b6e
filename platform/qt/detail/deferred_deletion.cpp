// The graveyard of destroyed widgets and the count of deliveries in progress.
#include "platform/qt/detail/deferred_deletion.h"

#include <vector>

#include <QPointer>
#include <QWidget>

namespace platform::detail {

namespace {
std::vector<QPointer<QWidget>> g_graveyard;
int g_deliveryDepth = 0;
} // namespace

void Bury(QWidget* widget)
{
    g_graveyard.emplace_back(widget);
}

void EmptyGraveyardWhenIdle()
{
    if (g_deliveryDepth > 0 || g_graveyard.empty())
        return;
    // Deleting a widget can deliver events that bury more; those wait for the next call.
    auto graveyard = std::move(g_graveyard);
    g_graveyard.clear();
    for (const QPointer<QWidget>& widget : graveyard)
        delete widget.data();
}

ScopedDelivery::ScopedDelivery()
{
    ++g_deliveryDepth;
}

ScopedDelivery::~ScopedDelivery()
{
    --g_deliveryDepth;
}

} // namespace platform::detail
