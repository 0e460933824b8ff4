// The data-file builder's library; its parts join as they are written.
namespace packgame {
void Pack_Nothing() {}
}  // namespace packgame
