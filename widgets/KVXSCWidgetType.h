#pragma once

// Where a project list is shown; it selects only the inner list's object name.
// Any other value is allowed (an int underneath): the list then has no object name.
enum KVXSCWidgetType : int
{
    KVXSCWidgetType_Widget = 0,
    KVXSCWidgetType_Menu = 1,
};
