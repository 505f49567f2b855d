// Brings one of the quote server's data packages up to date in hq_cache, and unpacks it.
#pragma once

class QWidget;

enum class DataPackage { ShareReform, StockGroups };

// Shows its progress, and can be cancelled. True when the package is current afterwards, or the server has none.
bool UpdateDataPackage(DataPackage package, QWidget* parent);
