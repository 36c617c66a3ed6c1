#include "game/track/post_item.h"

void PostItem::Describe(host::TypeBuilder<PostItem>& t) {
    t.Field("_PostContent", &PostItem::_PostContent);
    t.Field("_LikeNumber", &PostItem::_LikeNumber);
}
