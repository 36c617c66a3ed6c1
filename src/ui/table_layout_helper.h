// Makes a table one column as wide as the screen layer (less one unit), before its first frame.
#pragma once

#include "host/core/component.h"
#include "host/core/registry.h"
#include "host/ui/canvas.h"
#include "host/ui/table_layout.h"

class TableLayoutHelper : public host::Component {
  public:
    host::Ref<host::Canvas> _Canvas;  // the screen layer
    host::Ref<host::TableLayout> _TableLayout;

    // Logs "Width : " and the layer's width, then sets the table's one column to width - 1.
    void Start() override;

    static void Describe(host::TypeBuilder<TableLayoutHelper>& t);
};
