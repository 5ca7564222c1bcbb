export { teamsKeys as teamQueryKeys } from "../../api";
