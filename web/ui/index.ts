export { AgentStatusBadge, agentStatusLabel } from "./AgentStatusBadge";
export { Avatar, AVATAR_SIZES, type AvatarSize } from "./Avatar";
export { avatarColor, AVATAR_COLORS } from "./avatarColor";
export { Badge, type BadgeVariant } from "./Badge";
export { Button, type ButtonProps } from "./Button";
export { Card, type CardProps } from "./Card";
export { cn } from "./cn";
export { DataTable, type DataTableColumn, type DataTableProps } from "./DataTable";
export { EmptyState } from "./EmptyState";
export {
  formatCostUsd,
  formatDate,
  formatDateTime,
  formatFileSize,
  formatPeriodLabel,
  formatPriceUsd,
  readDate,
  UNKNOWN_DATE,
} from "./format";
export { IconButton, type IconButtonProps } from "./IconButton";
export { Input, type InputProps } from "./Input";
export { LoadingState } from "./LoadingState";
export { Modal, MODAL_TRANSITION_MS, type ModalProps } from "./Modal";
export { pauseMotionWhileHidden, PAGE_HIDDEN_ATTRIBUTE } from "./motion";
export { PageHeader } from "./PageHeader";
export { SegmentedControl, type SegmentOption } from "./SegmentedControl";
export { Skeleton, SkeletonCard, SkeletonGrid } from "./Skeleton";
export { Spinner } from "./Spinner";
export { StatCard, type StatDelta } from "./StatCard";
export { Tabs, type TabItem } from "./Tabs";
export { ThemeProvider, useTheme, THEME_STORAGE_KEY, type ResolvedTheme, type ThemeChoice } from "./theme";
export { Tooltip } from "./Tooltip";
export { BAR_COLORS, TopBarList, topBars, type TopBarEntry } from "./TopBarList";
export { computeTrend, type Trend } from "./trend";
export { TrendCard } from "./TrendCard";
export { UsageBar } from "./UsageBar";
export { useMenu, type MenuControls } from "./useMenu";
export { useOnePress } from "./useOnePress";
export { ErrorMessage, type ErrorMessageProps } from "./ErrorMessage";
export { StatusMessage } from "./StatusMessage";
export { errorText, withReason } from "./errorText";
export { RegionGuard } from "./RegionGuard";
export { useWindowedList, type WindowedList, type WindowedListOptions } from "./useWindowedList";
export { useBrowserOpening } from "./useBrowserOpening";
export { unsavedEdits, useUnsavedEdit, type UnsavedEdit } from "./unsavedEdits";
