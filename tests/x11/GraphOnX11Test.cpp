// The response graph in a window on the X server, whose surface holds
// premultiplied pixels and keeps each paint for the next: dragged, it shows
// at every step what drawing it whole shows.
#include "scale/OutputGraph.h"

#include "TestReset.h"
#include "x11/X11TestSupport.h"

namespace {

class GraphOnX11 : public StartUpTest, public graphtest::OutputGraph {};

TEST_F(GraphOnX11, DraggedTheGraphShowsAtEveryStepWhatDrawingItWholeShows)
{
    graph.show();
    ASSERT_TRUE(x11test::WaitForExposed(&graph));
    ASSERT_EQ(graph.devicePixelRatio(), 1.0);
    graphtest::ExpectEveryDragStepDrawnWhole(*this, 1);
}

} // namespace
