export { projectsKeys as projectQueryKeys } from "../../api";
